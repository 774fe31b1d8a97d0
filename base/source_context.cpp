/*
 * Rebuilds the exception in flight with the chosen file's name in place of the opened one, keeping
 * its kind or its nested cause.
 */
#include "base/source_context.hpp"

#include "base/failure_context.hpp"

#include <exception>

namespace ledvora {

namespace {

std::string renamed(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted name, so a new name that contains the old one is not
    // replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

void rethrow_naming(const std::filesystem::path& chosen, const std::filesystem::path& opened)
{
    const std::string opened_name = path_to_utf8(opened);
    const std::string chosen_name = path_to_utf8(chosen);
    try {
        throw;
    } catch (const FileNotFound& failure) {
        throw FileNotFound(renamed(failure.what(), quoted_name(opened_name), quoted_name(chosen_name)), failure.kind);
    } catch (const Failure& failure) {
        throw Failure(renamed(failure.what(), quoted_name(opened_name), quoted_name(chosen_name)), failure.kind);
    } catch (const FailedStep& step) {
        if (step.file != opened_name) throw;
        const FailedStep named(step.action, chosen_name);
        try {
            // Throws the nested cause, if there is one, which makes it the current exception for
            // throw_with_nested; otherwise control reaches the plain throw below.
            std::rethrow_if_nested(step);
        } catch (...) {
            std::throw_with_nested(named);
        }
        throw named;
    }
}

}  // namespace ledvora

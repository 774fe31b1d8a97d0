/*
 * Gives a foreign exception its action and file once, at the innermost in_context; outer ones pass
 * the FailedStep on.
 */
#include "base/failure_context.hpp"

#include "base/failure.hpp"
#include "base/file_io.hpp"

#include <exception>

namespace ledvora {

// The base is initialized first, so the message reads both parameters before they are moved from.
FailedStep::FailedStep(std::string what_failed, std::string file_name)
    : std::runtime_error("Није могуће " + what_failed + ": " + file_name),
      action(std::move(what_failed)),
      file(std::move(file_name))
{
}

void rethrow_in_context(std::string_view action, const std::filesystem::path& file)
{
    try {
        throw;
    } catch (const Failure&) {
        throw;
    } catch (const FailedStep&) {
        throw;
    } catch (...) {
        std::throw_with_nested(FailedStep(std::string(action), path_to_utf8(file)));
    }
}

}  // namespace ledvora

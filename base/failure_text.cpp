#include "base/failure_text.hpp"

#include "base/failure.hpp"
#include "base/failure_context.hpp"
#include "base/quoted_name.hpp"
#include "base/system_causes.hpp"

#include <new>
#include <system_error>
#include <utility>

namespace ledvora {

namespace {

// The detail of the failure being handled: the Serbian cause of what the library or the
// system reported (the libraries' wrappers give their failures Serbian causes).
std::string detail()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return "нема довољно меморије";
    } catch (const std::system_error& error) {
        return system_cause(error.code());
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "непозната грешка";
    }
}

// Ends a text as one sentence, without doubling a full stop the detail already has.
std::string as_sentence(std::string text)
{
    if (text.empty() || (text.back() != '.' && text.back() != '!' && text.back() != '?')) text += '.';
    return text;
}

std::string step_text(const FailedStep& step)
{
    std::string text = "Није могуће " + step.action + " " + quoted_name(step.file);
    try {
        std::rethrow_if_nested(step);
    } catch (...) {
        text += ": " + detail();
    }
    return as_sentence(std::move(text));
}

}  // namespace

std::string failure_text(std::exception_ptr failure)
{
    if (!failure) return {};
    try {
        std::rethrow_exception(failure);
    } catch (const Failure& own) {
        return own.what();
    } catch (const FailedStep& step) {
        return step_text(step);
    } catch (const std::bad_alloc&) {
        return "Посао није завршен: нема довољно меморије.";
    } catch (...) {
        return as_sentence("Посао није завршен: " + detail());
    }
}

}  // namespace ledvora

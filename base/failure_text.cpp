#include "base/failure_text.hpp"

#include "base/failure.hpp"
#include "base/failure_context.hpp"
#include "base/quoted_name.hpp"

#include <cerrno>
#include <new>
#include <system_error>
#include <utility>

namespace ledvora {

namespace {

// The operating system's common errors in Serbian; the system's own text follows anyway.
std::string errno_text(int error)
{
    switch (error) {
    case ENOENT: return "фајл или фасцикла не постоји";
    case EACCES:
    case EPERM: return "приступ није дозвољен";
    case EISDIR: return "на том месту је фасцикла";
    case ENOTDIR: return "део путање није фасцикла";
    case ENOSPC: return "на диску нема места";
    case EFBIG: return "фајл је превелик";
    case EROFS: return "диск је само за читање";
    case EEXIST: return "фајл већ постоји";
    case EIO: return "грешка при читању или упису на диск";
    case ENAMETOOLONG: return "путања је предугачка";
    default: return {};
    }
}

// The detail of the failure being handled: what the library or the system said.
std::string detail()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return "нема довољно меморије";
    } catch (const std::system_error& error) {
        const std::string serbian =
            error.code().category() == std::generic_category() || error.code().category() == std::system_category()
                ? errno_text(error.code().value())
                : std::string();
        const std::string own = error.code().message();
        return serbian.empty() ? own : serbian + " (" + own + ")";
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

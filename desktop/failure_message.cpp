/*
 * Rethrows the stored exception, which must not be null, to learn its type: a std::exception gives
 * its what(), anything else a fixed sentence.
 */
#include "desktop/failure_message.hpp"

#include <stdexcept>

namespace ledvora {

std::string failure_message(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Непозната грешка.";
    }
}

}  // namespace ledvora

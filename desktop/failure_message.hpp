#pragma once
// The text the error box shows for a failure.
#include <exception>
#include <string>

namespace ledvora {

// The failure's own text: the system's Serbian sentence, or the library's or platform's text.
std::string failure_message(std::exception_ptr failure);

}  // namespace ledvora

#pragma once
// The one place that turns any failure into the text the user sees.
#include <exception>
#include <string>

namespace ledvora {

// A Failure as its own sentence. A failure of a library or of the operating system as one
// Serbian sentence saying what could not be done and with which file, followed by the
// Serbian cause; the system's own English text is never shown. Anything else as a Serbian sentence with its text.
std::string failure_text(std::exception_ptr failure);

}  // namespace ledvora

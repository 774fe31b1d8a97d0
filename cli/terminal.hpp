#pragma once
#include <functional>
#include <string_view>

namespace ledvora {

// Writes text to a terminal.
using TerminalWriter = std::function<void(std::string_view text)>;

// A writer to the terminal that standard error shows, or an empty one when standard error is a
// pipe or a file. It writes through its own handle, so that it still reaches the terminal while
// a library's own messages on standard error are silenced.
TerminalWriter standard_error_terminal();

}  // namespace ledvora

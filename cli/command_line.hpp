#pragma once
// The command line: one unattended conversion of a source, or the desktop when no source is
// named. It holds no conversion logic: the arguments are parsed (command_line_parser), then the
// operations called in their fixed order (conversion).
#include "cli/terminal.hpp"
#include "operations/operations.hpp"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace ledvora {

// The core's operations and the window that `gui` opens: the desktop's own, or on Windows the
// console program's start of the window program.
struct CommandLineOperations : Operations {
    std::function<int()> gui;
};

// `arguments` are UTF-8, the program name first. Returns the exit status. With a terminal,
// the progress of each step is shown on it; standard output never shows it.
int run_command_line(const std::vector<std::string>& arguments, const CommandLineOperations& operations,
                     std::ostream& out, std::ostream& err, const TerminalWriter& terminal = {});

}  // namespace ledvora

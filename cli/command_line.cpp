/*
 * Maps each outcome of the parsed arguments to an exit status: 0 for an answer, 2 for a refused
 * line, otherwise the status of the window or of the conversion.
 */
#include "cli/command_line.hpp"

#include "base/failure_text.hpp"
#include "cli/command_line_parser.hpp"
#include "cli/conversion.hpp"

#include <ostream>

namespace ledvora {

int run_command_line(const std::vector<std::string>& arguments, const CommandLineOperations& operations,
                     std::ostream& out, std::ostream& err, const TerminalWriter& terminal)
{
    const ParsedCommandLine parsed = parse_command_line(arguments);
    switch (parsed.outcome) {
    case ParsedCommandLine::Outcome::Answer: out << parsed.text << std::flush; return 0;
    case ParsedCommandLine::Outcome::Refused: err << parsed.text << "\nПомоћ: ledvora --help\n" << std::flush; return 2;
    // The window's exceptions are caught here because nothing else in this function would;
    // run_conversion turns its own into status 1.
    case ParsedCommandLine::Outcome::Window: try { return operations.gui();
        } catch (...) {
            err << failure_text(std::current_exception()) << '\n' << std::flush;
            return 1;
        }
    case ParsedCommandLine::Outcome::Convert: break;
    }
    return run_conversion(parsed.conversion, operations, out, err, terminal);
}

}  // namespace ledvora

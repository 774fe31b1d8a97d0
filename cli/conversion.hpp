#pragma once
// One unattended conversion, step after step: the files and print options checked, the import,
// the count line, then the workbook and the book when asked for.
#include "cli/command_line_parser.hpp"
#include "cli/terminal.hpp"
#include "operations/operations.hpp"

#include <iosfwd>

namespace ledvora {

// The count line goes to `out`, a failure's one sentence to `err`; returns the exit status (0,
// or 1 at the first failure, after which no further step is done).
int run_conversion(const ConversionRequest& request, const Operations& operations, std::ostream& out, std::ostream& err,
                   const TerminalWriter& terminal);

}  // namespace ledvora

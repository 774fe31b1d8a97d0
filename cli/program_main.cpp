#include "cli/program_main.hpp"

#include "base/interrupt_cleanup.hpp"
#include "cli/command_line.hpp"
#include "cli/terminal.hpp"
#include "console/utf8_arguments.hpp"

#include <iostream>

#ifdef _WIN32
#include "console/console_stream.hpp"
#endif

namespace ledvora {

int program_main(int argc, char** argv, const std::function<int()>& gui)
{
    // An interrupted workbook or book leaves no temporary file beside its target.
    remove_temporaries_on_interrupt();
    const CommandLineOperations operations{core_operations(), gui};
#ifdef _WIN32
    // The C++ streams would hand a console the UTF-8 bytes, which it shows in its own code page.
    const StandardStreamsOnHandles streams;
#endif
    return run_command_line(utf8_arguments(argc, argv), operations, std::cout, std::cerr, standard_error_terminal());
}

}  // namespace ledvora

// ledvora-devtool: the core operations from the shell, for benchmarks and diagnostics.
// Failures print their text on standard error and exit 1.
#include "commands.hpp"

#include "base/failure_text.hpp"
#include "console/utf8_arguments.hpp"

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include "console/console_stream.hpp"
#endif

int main(int argc, char** argv)
{
#ifdef _WIN32
    // As the command line writes: Unicode to a console, the bytes themselves to a pipe or file.
    const ledvora::StandardStreamsOnHandles streams;
#endif
    // Whatever fails, the parser's set-up included, ends the tool with its sentence.
    try {
        CLI::App app{"Ledvora developer tool", "ledvora-devtool"};
        app.require_subcommand(1);
        // A path from the root of the drive is a path, not a Windows-style "/option".
        app.allow_windows_style_options(false);
        ledvora::devtool::add_isis_commands(app);
        ledvora::devtool::add_generate_command(app);
        ledvora::devtool::add_database_commands(app);
        ledvora::devtool::add_exchange_commands(app);
        ledvora::devtool::add_print_commands(app);
        // The arguments as UTF-8 (on Windows from the wide command line, so that Cyrillic names
        // arrive whole), without the program's name and last first, as the parser takes them.
        std::vector<std::string> arguments = ledvora::utf8_arguments(argc, argv);
        if (!arguments.empty()) arguments.erase(arguments.begin());
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        try {
            app.parse(reversed);
        } catch (const CLI::ParseError& error) {
            return app.exit(error);
        }
    } catch (...) {
        std::cout.flush();
        std::cerr << ledvora::failure_text(std::current_exception()) << '\n';
        return 1;
    }
    return 0;
}

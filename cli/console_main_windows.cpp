// The console twin of the window program on Windows, for scripts: the same command line, its
// output and exit status readable by a batch file. Without a source it opens the window by
// starting the window program from its own folder.
#include "cli/program_main.hpp"
#include "cli/window_program.hpp"
#include "resources/resource_dir.hpp"

int main(int argc, char** argv)
{
    return ledvora::program_main(argc, argv, [] {
        return ledvora::start_window_program(ledvora::executable_path().parent_path() / ledvora::WINDOW_PROGRAM_NAME);
    });
}

#include "cli/command_line.hpp"
#include "desktop/gui.hpp"

namespace ledvora {

// A build without the desktop window: started without a source, the program says so as the
// command line does for every program that has no window.
int gui()
{
    return program_operations().gui();
}

}  // namespace ledvora

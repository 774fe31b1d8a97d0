/*
 * Starts the program with the desktop's gui as its window.
 */
#include "cli/program_main.hpp"
#include "desktop/gui.hpp"

int main(int argc, char** argv)
{
    return ledvora::program_main(argc, argv, ledvora::gui);
}

#include "cli/command_line.hpp"
#include "cli/terminal.hpp"
#include "cli/utf8_arguments.hpp"
#include "desktop/gui.hpp"

#include <iostream>

int main(int argc, char** argv)
{
    ledvora::Operations operations = ledvora::program_operations();
    operations.gui = ledvora::gui;
    return ledvora::run_command_line(ledvora::utf8_arguments(argc, argv), operations, std::cout, std::cerr,
                                     ledvora::standard_error_terminal());
}

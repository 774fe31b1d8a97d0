#include "cli/command_line.hpp"
#include "cli/terminal.hpp"
#include "cli/utf8_arguments.hpp"

#include <iostream>

int main(int argc, char** argv)
{
    return ledvora::run_command_line(ledvora::utf8_arguments(argc, argv), ledvora::program_operations(),
                                     std::cout, std::cerr, ledvora::standard_error_terminal());
}

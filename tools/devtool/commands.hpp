#pragma once
// Subcommands of the developer tool, one group a file. Each adds its subcommands to the app;
// a subcommand's callback prints its result on standard output and throws on failure.
#include <CLI/CLI.hpp>

namespace ledvora::devtool {

void add_isis_commands(CLI::App& app);
void add_generate_command(CLI::App& app);
void add_database_commands(CLI::App& app);
void add_exchange_commands(CLI::App& app);

}  // namespace ledvora::devtool

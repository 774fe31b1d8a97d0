#pragma once
// Windows only: the console program opens the window by starting its twin.
#include <filesystem>

namespace ledvora {

// The window program beside the console program.
inline constexpr const char* WINDOW_PROGRAM_NAME = "ledvora.exe";

// Starts the program `program` with no arguments and returns 0 without waiting for it. Fails
// with a Serbian sentence naming the file when it is not there or cannot be started.
int start_window_program(const std::filesystem::path& program);

}  // namespace ledvora

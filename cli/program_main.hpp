#pragma once
#include <functional>

namespace ledvora {

// The whole program for a main function: the arguments as UTF-8, the count line on standard
// output and failures on standard error (as Unicode on a Windows console), the progress on a
// terminal. `gui` runs when no source is named. Returns the exit status.
int program_main(int argc, char** argv, const std::function<int()>& gui);

}  // namespace ledvora

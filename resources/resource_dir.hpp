#pragma once
// The program's resources folder: `resources` beside the running executable, found by the
// executable's own path and never through the working directory.
#include <filesystem>

namespace ledvora {

// The full path of the running executable.
std::filesystem::path executable_path();

// The folder `resources` beside the running executable.
std::filesystem::path resource_dir();

}  // namespace ledvora

#pragma once
// Scratch files: written and read back by one run, and gone when closed or when the run ends
// in any way, so that no crash or interruption leaves one behind.
#include "base/file_io.hpp"

#include <filesystem>

namespace ledvora {

// A new file in `folder`, open for reading and writing, that no name reaches (or whose name
// the system removes when it is closed). std::system_error naming the folder when none can be
// made.
UniqueFile open_scratch_file(const std::filesystem::path& folder);

}  // namespace ledvora

#pragma once
// What the librarian may do with a file just written: open it with the system's program for its
// kind, or see it in its folder.
#include <filesystem>

namespace ledvora {

// Both fail with a Serbian sentence naming the file when the system cannot do it.
void open_with_system(const std::filesystem::path& file);
// On Windows the folder's window opens with the file selected; elsewhere the folder opens.
void show_in_folder(const std::filesystem::path& file);

}  // namespace ledvora

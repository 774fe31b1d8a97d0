#pragma once
// Where the open dialogs start: in the folder of the source loaded last, else in the user's
// Documents folder, never in the program's own folder (where a start from the Start menu
// leaves the working directory).
#include <filesystem>

namespace ledvora {

// The folder `source_folder` of the settings file in `app_data` while it is a folder; else the
// user's Documents folder while that is one; else the home folder.
std::filesystem::path open_dialog_folder(const std::filesystem::path& app_data);

// Records the folder of `source` as the folder of the source loaded last. A settings file that
// cannot be written costs the next dialog its folder, nothing more: failures are ignored.
void remember_source_folder(const std::filesystem::path& app_data, const std::filesystem::path& source);

}  // namespace ledvora

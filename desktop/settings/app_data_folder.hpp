#pragma once
// Where the desktop keeps its working databases: one per source path, in the application data
// folder, replaced by every load of that path and never deleted.
#include <filesystem>
#include <optional>
#include <string>

namespace ledvora {

// The folder "Ledvora" under LOCALAPPDATA, or under the home folder when that is unset or
// empty. Not created here.
std::filesystem::path app_data_dir();
std::filesystem::path app_data_dir_under(const std::optional<std::string>& local_app_data, const std::string& home);

// "{stem}_{first 12 hex digits of the SHA-256 of the path's UTF-8 text}.sqlite", for a source
// path already made absolute and canonical.
std::string working_database_name(const std::filesystem::path& source);

}  // namespace ledvora

#pragma once
// Which catalogue the window shows: the working database the last completed load switched to,
// and the files it was loaded from. The exports read the database; the save dialogs propose the
// source's name.
#include <filesystem>
#include <optional>

namespace ledvora {

struct LoadedCatalogue {
    std::optional<std::filesystem::path> db;
    std::optional<std::filesystem::path> source;
    std::optional<std::filesystem::path> xrf;  // a master file's companion
};

}  // namespace ledvora

#pragma once
// Which catalogue the window shows: the working database the last completed load switched to,
// the files it was loaded from, and the identity of that load's content. The exports read the
// database; the save dialogs propose the source's name; the identity tells whether the database
// still holds what the table shows.
#include <filesystem>
#include <optional>
#include <string>

namespace ledvora {

// What a flow that needs a catalogue says when none is loaded.
inline constexpr const char* NOTHING_LOADED = "Прво учитајте ISO, MST или Excel фајл.";

struct LoadedCatalogue {
    std::optional<std::filesystem::path> db;
    std::optional<std::filesystem::path> source;
    std::optional<std::filesystem::path> xrf;  // a master file's companion
    std::optional<std::string> identity;       // absent for a database no load of this version wrote
};

}  // namespace ledvora

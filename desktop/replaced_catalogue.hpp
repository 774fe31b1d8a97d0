#pragma once
// Whether the working database the window shows still holds what the window loaded into it.
// Another window loading the same source, or the command line importing into the file, replaces
// it under the window; every load gives its content an identity of its own, kept in the
// database and in the window, so the window can tell before it writes one catalogue's rows
// under another's table or shows another catalogue's record for a row.
#include "desktop/loaded_catalogue.hpp"
#include "desktop/placement/dialog_host.hpp"

#include <functional>

namespace ledvora {

inline constexpr const char* REPLACED_TITLE = "Радна база је замењена";
inline constexpr const char* LOAD_AGAIN = "Учитај поново";

// True when the loaded working database still holds the load the window shows. Otherwise one
// box says that it was replaced and offers to load it again, which calls `reload`; false then,
// and the caller goes no further. A database that cannot be read counts as unchanged: the
// caller's own read of it then fails saying why.
bool still_loaded(const DialogHost& dialogs, const LoadedCatalogue& loaded, const std::function<void()>& reload);

}  // namespace ledvora

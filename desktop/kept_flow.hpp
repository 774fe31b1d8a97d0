#pragma once
// The kept catalogues in the table area: listed at the start and on request, opened from the
// list, removed from it after a question.
#include "desktop/kept_list.hpp"
#include "desktop/load_flow.hpp"

#include <filesystem>

class QStackedWidget;

namespace ledvora {

inline constexpr const char* REMOVE_TITLE = "Брисање радне базе";
inline constexpr const char* REMOVE_CHOICE = "Обриши";

// What the list uses of the window; all of it lives as long as the window.
struct KeptParts {
    LoadParts load;
    KeptList& list;
    QStackedWidget* area;  // the table area: the table's page or the list's
};

// Reads the kept catalogues anew and shows them in the table area, the keyboard in the list.
void list_kept_catalogues(const KeptParts& parts);
// Shows the table again, where a catalogue is loaded; the list stays otherwise.
void leave_kept_list(const KeptParts& parts);
// Asks whether to remove the kept database `db`; removes it and its journal, and lists the
// rest. When it is the catalogue the table shows, the table is emptied: nothing is loaded then.
void remove_kept_catalogue(const KeptParts& parts, const std::filesystem::path& db);

}  // namespace ledvora

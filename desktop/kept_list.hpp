#pragma once
// The list of kept catalogues, shown in the table area while no catalogue is: one line each,
// the most recent first, with its source's name and folder, when it was loaded, its rows and
// its size. Enter or a double click opens the line's catalogue, Delete removes it (after a
// question the flow asks), Escape goes back to the table.
#include "desktop/kept_catalogues.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QTreeWidget;
class QWidget;

namespace ledvora {

inline constexpr const char* KEPT_HEADING =
    "Раније учитани каталози: Enter или двоклик отвара изабрани одмах, без поновног читања извора; Delete га брише.";
inline constexpr const char* NO_KEPT_HEADING =
    "Нема раније учитаних каталога: учитајте ISO, MST или Excel фајл дугметом изнад.";

struct KeptList {
    QWidget* page = nullptr;
    QLabel* heading = nullptr;
    QTreeWidget* lines = nullptr;
    std::vector<KeptCatalogue> shown;  // in the lines' order
};

struct KeptCalls {
    std::function<void(const std::filesystem::path& db)> open;
    std::function<void(const std::filesystem::path& db)> remove;
    std::function<void()> leave;
};

// Builds the page (a heading over the lines), a child of `parent`; `window` owns the connections.
void build_kept_list(KeptList& list, QWidget* parent, QWidget* window, const KeptCalls& calls);
// Shows `kept` in order, the first line current.
void show_kept_list(KeptList& list, std::vector<KeptCatalogue> kept);
// The database of the current line, if there is one.
std::optional<std::filesystem::path> current_kept(const KeptList& list);

}  // namespace ledvora

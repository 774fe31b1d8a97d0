#pragma once
// The flow behind the three load buttons: the source asked for (and for a master file its XRF
// when none lies beside it), the import as a job, the rows shown in chunks and the working
// database switched with the last one. A kept working database opens the same way without its
// source: its first rows are shown at once, all of them as soon as they are read.
#include "desktop/desktop_operations.hpp"
#include "desktop/find_bar.hpp"
#include "desktop/inventory_table.hpp"
#include "desktop/jobs/job_runner.hpp"
#include "desktop/loaded_catalogue.hpp"
#include "desktop/placement/dialog_host.hpp"
#include "operations/source_kind.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>

namespace ledvora {

inline constexpr std::size_t FILL_CHUNK = 150;
inline constexpr int FILL_PAUSE_MILLISECONDS = 1;
// How often a kept catalogue's opening looks whether its find index and sort ranks are ready.
inline constexpr int PREPARATION_POLL_MILLISECONDS = 10;
inline constexpr const char* LOAD_CANCELLED_STATUS = "Учитавање је отказано.";
inline constexpr const char* NO_XRF_TITLE = "XRF фајл није пронађен";
inline constexpr const char* CHOOSE_XRF = "Изабери XRF фајл";

// What a load uses of the window; all of it lives as long as the window.
struct LoadParts {
    const DialogHost& dialogs;
    const DesktopOperations& operations;
    JobRunner& jobs;
    InventoryTable& table;
    FindBar& find;
    LoadedCatalogue& loaded;
    // Called once `loaded` names the catalogue whose rows the table now shows.
    const std::function<void()>& shown;
};

void load(const LoadParts& parts, SourceKind kind);
// The same flow for a source already chosen (a file dropped on the window). A file that is a
// working database (an SQLite file) opens as a kept catalogue instead, whatever its name.
void load_file(const LoadParts& parts, SourceKind kind, const std::filesystem::path& source);
// Opens the working database `db` as the table's catalogue without reading its source.
void open_kept_catalogue(const LoadParts& parts, const std::filesystem::path& db);

// Empties the table for other rows, or none: no sort, no find, the old rows freed away from the
// window's thread.
void empty_table(const LoadParts& parts);
// Empties the table and names no catalogue: the window then shows none.
void forget_catalogue(const LoadParts& parts);

// True when `file` is a regular file that begins as every SQLite database does.
bool is_sqlite_file(const std::filesystem::path& file);

}  // namespace ledvora

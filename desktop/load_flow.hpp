#pragma once
// The flow behind the three load buttons: the source asked for (and for a master file its XRF
// when none lies beside it), the import as a job, the rows shown in chunks and the working
// database switched with the last one.
#include "desktop/desktop_operations.hpp"
#include "desktop/find_bar.hpp"
#include "desktop/inventory_table.hpp"
#include "desktop/jobs/job_runner.hpp"
#include "desktop/loaded_catalogue.hpp"
#include "desktop/placement/dialog_host.hpp"
#include "operations/source_kind.hpp"

#include <cstddef>
#include <filesystem>

namespace ledvora {

inline constexpr std::size_t FILL_CHUNK = 150;
inline constexpr int FILL_PAUSE_MILLISECONDS = 1;

// What a load uses of the window; all of it lives as long as the window.
struct LoadParts {
    const DialogHost& dialogs;
    const DesktopOperations& operations;
    JobRunner& jobs;
    InventoryTable& table;
    FindBar& find;
    LoadedCatalogue& loaded;
};

void load(const LoadParts& parts, SourceKind kind);
// The same flow for a source already chosen (a file dropped on the window).
void load_file(const LoadParts& parts, SourceKind kind, const std::filesystem::path& source);

}  // namespace ledvora

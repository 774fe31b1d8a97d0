#pragma once
// Enter or a double click on a row: the source record it came from, in the record window.
#include "desktop/desktop_operations.hpp"
#include "desktop/inventory_table.hpp"
#include "desktop/loaded_catalogue.hpp"
#include "desktop/placement/dialog_host.hpp"
#include "desktop/windows/record_window.hpp"

#include <QPointer>

#include <cstddef>
#include <functional>

class QWidget;

namespace ledvora {

// What showing a record uses of the window; all of it lives as long as the window.
struct RecordParts {
    QWidget* window;
    const DialogHost& dialogs;
    const DesktopOperations& operations;
    InventoryTable& table;
    const LoadedCatalogue& loaded;
    QPointer<RecordWindow>& record_window;
    // Opens the loaded working database again, as it now is.
    const std::function<void()>& reload;
};

// Opens the record window for the line shown at `position`; nothing without a loaded database.
// When the working database no longer holds what the window loaded, says so and offers to load
// it again instead: its records are no longer the table's.
void show_row_record(const RecordParts& parts, std::size_t position);

}  // namespace ledvora

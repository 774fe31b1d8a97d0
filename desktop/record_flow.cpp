/*
 * Leads from a table position to its record id, then to the stored record and the view shown in
 * the record window.
 */
#include "desktop/record_flow.hpp"

#include "desktop/replaced_catalogue.hpp"
#include "desktop/table/inventory_table_model.hpp"
#include "desktop/windows/record_view.hpp"

namespace ledvora {

void show_row_record(const RecordParts& parts, std::size_t position)
{
    InventoryTableModel& model = *parts.table.model;
    if (!parts.loaded.db || position >= model.shown_count()) return;
    const std::optional<std::int64_t> record_id = model.shown_record_id(position);
    if (!record_id) return;
    // Must precede the read: in a replaced database the same id could belong to another
    // catalogue's record.
    if (!still_loaded(parts.dialogs, parts.loaded, parts.reload)) return;
    const StoredRecord record = parts.operations.record(*parts.loaded.db, *record_id);
    // A workbook row is shown from the table's line, other formats from the stored record.
    const RecordView view = record.source_format == EXCEL_SOURCE_FORMAT
                                ? workbook_row_view(*record_id, model.shown_line(position))
                                : record_view(record);
    show_record_window(parts.window, parts.record_window, view);
}

}  // namespace ledvora

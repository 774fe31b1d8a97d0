#pragma once
// What the record window shows for a row: the CDS/ISIS record behind it, field by field and
// subfield by subfield, or for a database loaded from a workbook the row's own values. Plain
// data, so that the widgets only lay it out.
#include "db/stored_record.hpp"
#include "inventory/inventory_row.hpp"

#include <string>
#include <vector>

namespace ledvora {

inline constexpr const char* RECORD_WINDOW_TITLE = "Изворни запис";

struct RecordView {
    std::string heading;
    std::vector<std::string> columns;             // the headings of the lines' columns
    std::vector<std::vector<std::string>> lines;  // one text per column
};

RecordView record_view(const StoredRecord& record);
// `row_number` counts the stored rows from 1; the heading names the row as Excel numbers it,
// below the row of labels.
RecordView workbook_row_view(std::int64_t row_number, const InventoryRow& row);

}  // namespace ledvora

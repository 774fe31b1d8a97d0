#pragma once
// Reads the rows of a correction workbook: the active sheet, its header checked, every
// non-empty data row converted to thirteen texts. The file is closed before this returns.
#include "exchange/sheet_cell.hpp"
#include "exchange/zip_archive.hpp"
#include "inventory/inventory_row.hpp"

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ledvora {

// Hands every stored row to `on_row` in workbook order and returns the record count carried
// by the marker: its digits without leading zeros, or the empty text.
std::string read_workbook_rows(const std::filesystem::path& src, const std::function<void(InventoryRow&&)>& on_row);

// The same for a workbook already open (for fuzzing and tests).
std::string read_archive_rows(const ZipArchive& archive, const std::function<void(InventoryRow&&)>& on_row);

struct WorkbookContent {
    std::deque<InventoryRow> rows;  // grows without moving what it holds
    std::string record_count;
};

WorkbookContent read_workbook(const std::filesystem::path& src);

// The count that a marker cell carries: "MFN=" and ASCII digits exactly, as a text cell.
std::string marker_record_count(const SheetCell& cell);

}  // namespace ledvora

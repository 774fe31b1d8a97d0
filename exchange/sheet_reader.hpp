#pragma once
// Streams the rows of one sheet part through the XML parser: one row in memory at a time,
// columns A to N kept, formulas given as their text and never evaluated.
#include "exchange/shared_strings.hpp"
#include "exchange/sheet_cell.hpp"
#include "exchange/workbook_layout.hpp"
#include "exchange/zip_archive.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ledvora {

inline constexpr std::size_t KEPT_COLUMNS = WORKBOOK_COLUMNS;  // A to N

struct SheetRow {
    std::int64_t number = 0;
    std::array<SheetCell, KEPT_COLUMNS> cells;  // columns A to N; absent cells are Empty
    bool value_past_kept = false;               // a cell after column N holds a value
};

// Calls `on_row` for every row element of the sheet, in order; the row is valid only during
// the call, and its texts may be moved out. Row numbers must ascend.
void read_sheet_rows(const ZipArchive& archive, const std::string& part, const SharedStrings& shared_strings,
                     const std::function<void(SheetRow&)>& on_row);

}  // namespace ledvora

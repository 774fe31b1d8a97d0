#pragma once
// Writes rows into the correction workbook.
#include "base/progress.hpp"
#include "exchange/rows_ahead.hpp"
#include "exchange/text_sheet_writer.hpp"
#include "inventory/inventory_row.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace ledvora {

// The data rows of a workbook, handed over one at a time, so that a sheet of a million rows is
// never held whole.
struct WorkbookRows {
    std::size_t count = 0;
    // Hands the `count` rows to the sink in order; called once, on a thread of its own.
    std::function<void(const RowSink&)> read;
};

// One sheet: the labels and the count marker in row 1, then the rows, every value a text cell.
// More rows than a sheet holds fail before any is read; a value the format cannot hold, or a
// failure of the reading, fails the writing and leaves the target as it was. A target that is a
// pipe or a device gets the finished workbook written into it. `progress` hears of every row
// written.
void write_workbook_rows(const WorkbookRows& rows, std::optional<std::int64_t> record_count,
                         const std::filesystem::path& target, const ProgressCallback& progress = {});
// The same for the rows of a vector.
void write_workbook(const std::vector<InventoryRow>& rows, std::optional<std::int64_t> record_count,
                    const std::filesystem::path& target, const ProgressCallback& progress = {});

}  // namespace ledvora

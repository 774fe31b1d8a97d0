#pragma once
// Writes rows into the correction workbook.
#include "base/progress.hpp"
#include "exchange/rows_ahead.hpp"
#include "inventory/inventory_row.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ledvora {

// An error reported by the workbook writer library, with its Serbian cause.
struct WorkbookWriterError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The one sheet holds the header and at most SHEET_ROWS - 1 data rows; fails with the
// librarian's sentence for more.
void check_rows_fit_sheet(std::size_t rows);

// The data rows of a workbook, handed over one at a time, so that a sheet of a million rows is
// never held whole.
struct WorkbookRows {
    std::size_t count = 0;
    // Hands the `count` rows to the sink in order; called once, on a thread of its own.
    std::function<void(const RowSink&)> read;
};

// One sheet: the labels and the count marker in row 1, then the rows, every value a text cell.
// More rows than a sheet holds fail before any is read; a value the format cannot hold, or a
// failure of the reading, fails the writing and leaves the target as it was.
// `progress` hears of every row written.
void write_workbook_rows(const WorkbookRows& rows, std::optional<std::int64_t> record_count,
                         const std::filesystem::path& target, const ProgressCallback& progress = {});
// The same for the rows of a vector.
void write_workbook(const std::vector<InventoryRow>& rows, std::optional<std::int64_t> record_count,
                    const std::filesystem::path& target, const ProgressCallback& progress = {});

}  // namespace ledvora

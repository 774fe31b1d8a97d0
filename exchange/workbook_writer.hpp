#pragma once
// Writes rows into the correction workbook.
#include "base/progress.hpp"
#include "inventory/inventory_row.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ledvora {

// An error reported by the workbook writer library, with its Serbian cause.
struct WorkbookWriterError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The one sheet holds the header and at most SHEET_ROWS - 1 data rows; fails with the
// librarian's sentence naming the workbook `target` for more.
void check_rows_fit_sheet(std::size_t rows, const std::filesystem::path& target);

// One sheet: the labels and the count marker in row 1, then one row per entry of `rows`, every
// value a text cell. Values the format cannot hold fail before the target is touched. A target
// that is a pipe or a device gets the finished workbook written into it. `progress` hears of
// every row written.
void write_workbook(const std::vector<InventoryRow>& rows, std::optional<std::int64_t> record_count,
                    const std::filesystem::path& target, const ProgressCallback& progress = {});

}  // namespace ledvora

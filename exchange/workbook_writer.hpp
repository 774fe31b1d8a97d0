#pragma once
// Writes rows into the correction workbook.
#include "base/progress.hpp"
#include "exchange/text_sheet_writer.hpp"
#include "inventory/inventory_row.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace ledvora {

// One sheet: the labels and the count marker in row 1, then one row per entry of `rows`, every
// value a text cell. Values the format cannot hold fail before the target is touched. A target
// that is a pipe or a device gets the finished workbook written into it. `progress` hears of
// every row written.
void write_workbook(const std::vector<InventoryRow>& rows, std::optional<std::int64_t> record_count,
                    const std::filesystem::path& target, const ProgressCallback& progress = {});

}  // namespace ledvora

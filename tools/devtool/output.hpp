#pragma once
// The tool's fixed output forms, which scripts rely on.
#include "inventory/inventory_row.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ledvora::devtool {

// One JSON array of texts on one line.
void print_texts(const std::vector<std::string>& texts);
void print_row(const InventoryRow& row);
// A decimal number, or null when absent.
void print_count(std::optional<std::int64_t> count);

}  // namespace ledvora::devtool

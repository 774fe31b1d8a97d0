#pragma once
// The raw form of a record loaded from a workbook: its row as a JSON array of texts.
#include "inventory/inventory_row.hpp"

#include <string>

namespace ledvora {

// "[" and "]" around the thirteen JSON strings joined by ", ". Characters outside ASCII are
// written as themselves; only the quotation mark, the backslash and characters below U+0020
// are escaped (\b \f \n \r \t, the rest as \u00xx in lowercase hexadecimal).
std::string json_array_text(const InventoryRow& row);

}  // namespace ledvora

#pragma once
// Which records are monographic, and how a record becomes one inventory row per copy.
#include "inventory/columns.hpp"
#include "isis/field_map.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

// Thirteen texts in COLUMNS order.
using InventoryRow = std::array<std::string, COLUMN_COUNT>;

// The author's name form: a character that directly follows a cased character is lower-cased,
// every other one title-cased, each by its full Unicode mapping ("O'NEIL" gives "O'Neil").
std::string title_case(std::string_view value);

// One row from a whole field map.
InventoryRow inventory(const FieldMap& fields);

bool is_monographic_record(const FieldMap& fields);

// The copy expansion of an accepted record: one row per occurrence of field 996, at least one.
std::vector<InventoryRow> expand_copies(const FieldMap& fields);

}  // namespace ledvora

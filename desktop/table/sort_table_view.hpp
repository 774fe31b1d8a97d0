#pragma once
// The heading click's sort: all lines of the table in the stable display collation order of one
// column, applied in one step.
#include <string_view>

namespace ledvora {

class InventoryTableModel;

void sort_table_view(InventoryTableModel& table, std::string_view column, bool descending = false);

}  // namespace ledvora

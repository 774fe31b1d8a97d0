#pragma once
// The heading click's sort: all lines of the table in the stable order of one column's ranks
// (column_sort_ranks: the display collation, dates by date), applied in one step.
#include <string_view>

namespace ledvora {

class InventoryTableModel;

void sort_table_view(InventoryTableModel& table, std::string_view column, bool descending = false);

}  // namespace ledvora

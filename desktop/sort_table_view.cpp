/*
 * Sorts the table by one column: its cells are put in display order, and the resulting list of old
 * line positions goes to the table's reorder in one step.
 */
#include "desktop/sort_table_view.hpp"

#include "desktop/inventory_table_model.hpp"
#include "inventory/inventory_numbers.hpp"

namespace ledvora {

void sort_table_view(InventoryTableModel& table, std::string_view column, bool descending)
{
    const std::size_t at = column_index(column);
    std::vector<std::string_view> cells;
    cells.reserve(table.lines().size());
    for (const InventoryRow& line : table.lines()) cells.emplace_back(line[at]);
    const std::vector<std::size_t> order = display_sort_order(cells, descending);
    table.reorder(order);
}

}  // namespace ledvora

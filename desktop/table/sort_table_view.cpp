#include "desktop/table/sort_table_view.hpp"

#include "desktop/table/inventory_table_model.hpp"
#include "inventory/inventory_numbers.hpp"

namespace ledvora {

void sort_table_view(InventoryTableModel& table, std::string_view column, bool descending)
{
    const std::size_t at = column_index(column);
    if (const std::vector<std::uint32_t>* ranks = table.sort_ranks(at)) {
        std::vector<std::uint32_t> current(table.line_count());
        for (std::size_t line = 0; line < current.size(); ++line) current[line] = (*ranks)[table.line_row(line)];
        table.reorder(order_by_ranks(current, descending));
        return;
    }
    std::vector<std::string_view> cells;
    cells.reserve(table.line_count());
    for (std::size_t line = 0; line < table.line_count(); ++line) cells.emplace_back(table.line(line)[at]);
    table.reorder(display_sort_order(cells, descending));
}

}  // namespace ledvora

#include "desktop/table/sort_table_view.hpp"

#include "desktop/table/column_ranks.hpp"
#include "desktop/table/inventory_table_model.hpp"
#include "inventory/inventory_numbers.hpp"

namespace ledvora {

void sort_table_view(InventoryTableModel& table, std::string_view column, bool descending)
{
    const std::size_t at = column_index(column);
    const RowTable& rows = table.rows();
    // A load computes the ranks ahead; without them they are computed for this sort alone.
    std::vector<std::uint32_t> computed;
    const std::vector<std::uint32_t>* ranks = table.sort_ranks(at);
    if (!ranks) {
        computed = column_sort_ranks(at, rows.texts(at));
        ranks = &computed;
    }
    const std::vector<std::uint32_t>& codes = rows.codes(at);
    std::vector<std::uint32_t> current(table.line_count());
    for (std::size_t line = 0; line < current.size(); ++line) current[line] = (*ranks)[codes[table.line_row(line)]];
    table.reorder(order_by_ranks(current, descending));
}

}  // namespace ledvora

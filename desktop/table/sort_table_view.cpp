#include "desktop/table/sort_table_view.hpp"

#include "desktop/table/column_ranks.hpp"
#include "desktop/table/inventory_table_model.hpp"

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
    // Each row's rank, in the order the rows are stored, where their codes follow each other.
    const std::vector<std::uint32_t>& codes = rows.codes(at);
    std::vector<std::uint32_t> row_ranks(codes.size());
    for (std::size_t row = 0; row < codes.size(); ++row) row_ranks[row] = (*ranks)[codes[row]];
    table.sort_lines(row_ranks, descending);
}

}  // namespace ledvora

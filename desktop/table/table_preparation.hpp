#pragma once
// What the table needs of a load's rows beyond the rows themselves: the find's index and every
// column's display ranks. Computed once per load, off the main thread.
#include "inventory/inventory_row.hpp"
#include "inventory/row_search.hpp"

#include <cstdint>
#include <vector>

namespace ledvora {

struct TablePreparation {
    RowSearchIndex search;  // the find's index over the rows
    std::vector<std::vector<std::uint32_t>> sort_ranks;  // each column's display ranks, by row
};

// On two threads where a second can start; on the calling one alone otherwise.
TablePreparation prepare_table(const std::vector<InventoryRow>& rows);

}  // namespace ledvora

#pragma once
// What the table needs of a load's rows beyond the rows themselves: the find's index and the
// sort ranks of every column's texts. Computed once per load, off the main thread.
#include "inventory/row_search.hpp"
#include "inventory/row_table.hpp"

#include <cstdint>
#include <vector>

namespace ledvora {

struct TablePreparation {
    RowSearchIndex search;                               // the find's index over the rows' texts
    std::vector<std::vector<std::uint32_t>> sort_ranks;  // each column's ranks (column_sort_ranks), by code
};

// On two threads where a second can start; on the calling one alone otherwise.
TablePreparation prepare_table(const RowTable& rows);

}  // namespace ledvora

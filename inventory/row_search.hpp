#pragma once
// The find over a table's rows: every row's cells folded once (search_folding) into one text,
// so that each new query is one pass over that text.
#include "inventory/inventory_row.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

struct RowSearchIndex {
    // The rows' folded cells, each cell followed by CELL_END, row after row.
    std::string text;
    // Where each row's part of `text` ends; the row's part begins where the one before ends.
    std::vector<std::uint64_t> ends;
};

// Folding never gives this byte, so no match runs from one cell into the next.
inline constexpr char CELL_END = '\x1F';

RowSearchIndex build_row_search_index(const std::vector<InventoryRow>& rows);

// The rows, by their position in the indexed vector and in ascending order, of which some cell
// contains `folded_query` (a query already folded by search_folded). An empty query matches
// every row.
std::vector<std::uint32_t> matching_rows(const RowSearchIndex& index, std::string_view folded_query);
// The same, looking only at `among` (ascending positions, as an earlier answer gives them): a
// query that extends the previous one needs no pass over rows that did not match it.
std::vector<std::uint32_t> matching_rows_among(const RowSearchIndex& index, std::string_view folded_query,
                                               const std::vector<std::uint32_t>& among);

}  // namespace ledvora

#pragma once
// The find over a table's rows: each column's texts folded once (search_folding) into one text
// per column, so that each new query is one pass over those texts and one over the rows' codes.
#include "inventory/row_table.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

// One column's texts, folded, each followed by CELL_END, code after code.
struct FoldedTexts {
    std::string text;
    // Where each code's part of `text` ends; the part begins where the one before ends.
    std::vector<std::uint32_t> ends;
};

struct RowSearchIndex {
    std::array<FoldedTexts, COLUMN_COUNT> columns;
};

// Folding never gives this byte, so no match runs from one cell into the next.
inline constexpr char CELL_END = '\x1F';

RowSearchIndex build_row_search_index(const RowTable& rows);
// True when `index` covers every text of `rows`. A table's texts only grow, so an index stays
// good while their number is the same.
bool indexes(const RowSearchIndex& index, const RowTable& rows);

// The rows, by their position in the table and in ascending order, of which some cell contains
// `folded_query` (a query already folded by search_folded). An empty query matches every row.
std::vector<std::uint32_t> matching_rows(const RowSearchIndex& index, const RowTable& rows,
                                         std::string_view folded_query);
// The same, looking only at `among` (ascending positions, as an earlier answer gives them): a
// query that extends the previous one needs no pass over rows that did not match it.
std::vector<std::uint32_t> matching_rows_among(const RowSearchIndex& index, const RowTable& rows,
                                               std::string_view folded_query, const std::vector<std::uint32_t>& among);

}  // namespace ledvora

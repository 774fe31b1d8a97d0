#include "inventory/row_search.hpp"

#include "inventory/search_folding.hpp"

#include <algorithm>
#include <numeric>

namespace ledvora {

RowSearchIndex build_row_search_index(const std::vector<InventoryRow>& rows)
{
    RowSearchIndex index;
    index.ends.reserve(rows.size());
    std::size_t bytes = 0;
    for (const InventoryRow& row : rows) {
        for (const std::string& cell : row) bytes += cell.size() + 1;
    }
    index.text.reserve(bytes + bytes / 8);
    for (const InventoryRow& row : rows) {
        for (const std::string& cell : row) {
            append_search_folded(index.text, cell);
            index.text += CELL_END;
        }
        index.ends.push_back(index.text.size());
    }
    return index;
}

std::vector<std::uint32_t> matching_rows(const RowSearchIndex& index, std::string_view folded_query)
{
    std::vector<std::uint32_t> found;
    if (folded_query.empty()) {
        found.resize(index.ends.size());
        std::iota(found.begin(), found.end(), std::uint32_t{0});
        return found;
    }
    // One search over the whole text; after a hit the search goes on at the next row, so a row
    // is listed once however often it matches. The library's find (a scan for the first byte,
    // then a comparison) beats the skip-table searchers here: the text is short-lined and most
    // queries are a few letters.
    const std::string_view text = index.text;
    std::size_t row = 0;
    std::size_t at = text.find(folded_query);
    while (at != std::string_view::npos) {
        while (index.ends[row] <= at) ++row;
        found.push_back(static_cast<std::uint32_t>(row));
        at = text.find(folded_query, index.ends[row]);
    }
    return found;
}

std::vector<std::uint32_t> matching_rows_among(const RowSearchIndex& index, std::string_view folded_query,
                                               const std::vector<std::uint32_t>& among)
{
    std::vector<std::uint32_t> found;
    const std::string_view text = index.text;
    for (const std::uint32_t row : among) {
        if (row >= index.ends.size()) continue;
        const std::uint64_t begin = row == 0 ? 0 : index.ends[row - 1];
        if (text.substr(begin, index.ends[row] - begin).find(folded_query) != std::string_view::npos) {
            found.push_back(row);
        }
    }
    return found;
}

}  // namespace ledvora

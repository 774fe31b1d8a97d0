#include "inventory/row_search.hpp"

#include "inventory/search_folding.hpp"

#include <limits>
#include <numeric>
#include <stdexcept>

namespace ledvora {

namespace {

FoldedTexts folded_texts(const ColumnTexts& texts)
{
    FoldedTexts folded;
    folded.ends.reserve(texts.size());
    std::size_t bytes = 0;
    for (std::uint32_t code = 0; code < texts.size(); ++code) bytes += texts[code].size() + 1;
    folded.text.reserve(bytes + bytes / 8);
    for (std::uint32_t code = 0; code < texts.size(); ++code) {
        append_search_folded(folded.text, texts[code]);
        folded.text += CELL_END;
        if (folded.text.size() > std::numeric_limits<std::uint32_t>::max()) {
            throw std::length_error("too much text for the find's index of one column");
        }
        folded.ends.push_back(static_cast<std::uint32_t>(folded.text.size()));
    }
    // Folding mostly shortens the Cyrillic texts: the room reserved for a longer result goes.
    folded.text.shrink_to_fit();
    return folded;
}

std::string_view folded_text(const FoldedTexts& folded, std::uint32_t code)
{
    const std::uint32_t begin = code == 0 ? 0 : folded.ends[code - 1];
    return std::string_view(folded.text).substr(begin, folded.ends[code] - begin);
}

// Marks the codes of the column whose folded text contains the query; false when none does.
// One search over the column's whole text; after a hit the search goes on at the next code, so
// a code is marked once however often it matches. The library's find (a scan for the first
// byte, then a comparison) beats the skip-table searchers here: the texts are short and most
// queries are a few letters.
bool mark_matching_codes(const FoldedTexts& folded, std::string_view query, std::vector<std::uint8_t>& marked)
{
    const std::string_view text = folded.text;
    std::size_t at = text.find(query);
    if (at == std::string_view::npos) return false;
    marked.assign(folded.ends.size(), 0);
    std::uint32_t code = 0;
    while (at != std::string_view::npos) {
        while (folded.ends[code] <= at) ++code;
        marked[code] = 1;
        at = text.find(query, folded.ends[code]);
    }
    return true;
}

}  // namespace

bool indexes(const RowSearchIndex& index, const RowTable& rows)
{
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
        if (index.columns[column].ends.size() != rows.texts(column).size()) return false;
    }
    return true;
}

namespace {

void check_covers(const RowSearchIndex& index, const RowTable& rows)
{
    if (!indexes(index, rows)) throw std::invalid_argument("the find's index is not over these rows");
}

}  // namespace

RowSearchIndex build_row_search_index(const RowTable& rows)
{
    RowSearchIndex index;
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column)
        index.columns[column] = folded_texts(rows.texts(column));
    return index;
}

std::vector<std::uint32_t> matching_rows(const RowSearchIndex& index, const RowTable& rows,
                                         std::string_view folded_query)
{
    check_covers(index, rows);
    std::vector<std::uint32_t> found;
    if (folded_query.empty()) {
        found.resize(rows.size());
        std::iota(found.begin(), found.end(), std::uint32_t{0});
        return found;
    }
    std::array<std::vector<std::uint8_t>, COLUMN_COUNT> marked;
    std::vector<std::size_t> columns;
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
        if (mark_matching_codes(index.columns[column], folded_query, marked[column])) columns.push_back(column);
    }
    if (columns.empty()) return found;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const std::size_t column : columns) {
            if (marked[column][rows.code(row, column)]) {
                found.push_back(static_cast<std::uint32_t>(row));
                break;
            }
        }
    }
    return found;
}

std::vector<std::uint32_t> matching_rows_among(const RowSearchIndex& index, const RowTable& rows,
                                               std::string_view folded_query, const std::vector<std::uint32_t>& among)
{
    check_covers(index, rows);
    std::vector<std::uint32_t> found;
    for (const std::uint32_t row : among) {
        if (row >= rows.size()) continue;
        for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
            if (folded_text(index.columns[column], rows.code(row, column)).find(folded_query) !=
                std::string_view::npos) {
                found.push_back(row);
                break;
            }
        }
    }
    return found;
}

}  // namespace ledvora

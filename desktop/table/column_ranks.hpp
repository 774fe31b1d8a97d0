#pragma once
// The order of a heading click, as the rank of each of a column's texts (equal ranks sort as
// equals, a smaller rank first): the display collation, except in the date column, where the
// dates the book can read come first, by year, month and day, and every other cell after them in
// the display collation.
#include "inventory/row_table.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ledvora {

std::vector<std::uint32_t> column_sort_ranks(std::size_t column, const ColumnTexts& texts);

}  // namespace ledvora

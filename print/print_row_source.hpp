#pragma once
// The book's rows in order, handed one at a time, so that a book of millions of rows is never
// held whole.
#include "print/print_row.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace ledvora {

struct PrintRowSource {
    std::size_t count = 0;
    // Called `count` times, each time for the next row, all on one thread.
    std::function<PrintRow()> next;
};

// The rows of a vector, in order; the vector must outlive the source.
inline PrintRowSource rows_of(const std::vector<PrintRow>& rows)
{
    auto at = std::make_shared<std::size_t>(0);
    return {rows.size(), [&rows, at] { return rows.at((*at)++); }};
}

}  // namespace ledvora

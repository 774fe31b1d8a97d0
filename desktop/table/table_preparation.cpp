#include "desktop/table/table_preparation.hpp"

#include "desktop/table/column_ranks.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <future>
#include <numeric>
#include <system_error>

namespace ledvora {

TablePreparation prepare_table(const RowTable& rows)
{
    // Columns by their cost, the most texts first, taken in turn by whichever thread is free.
    std::array<std::size_t, COLUMN_COUNT> columns{};
    std::iota(columns.begin(), columns.end(), std::size_t{0});
    std::stable_sort(columns.begin(), columns.end(),
                     [&](std::size_t a, std::size_t b) { return rows.texts(a).size() > rows.texts(b).size(); });
    TablePreparation prepared;
    prepared.sort_ranks.assign(COLUMN_COUNT, {});
    std::atomic<std::size_t> next{0};
    const auto rank_columns = [&] {
        for (std::size_t taken = next++; taken < columns.size(); taken = next++) {
            const std::size_t column = columns[taken];
            prepared.sort_ranks[column] = column_sort_ranks(column, rows.texts(column));
        }
    };
    std::future<void> helper;
    try {
        helper = std::async(std::launch::async, rank_columns);
    } catch (const std::system_error&) {
        // No second thread: this one does it all.
    }
    prepared.search = build_row_search_index(rows);
    rank_columns();
    if (helper.valid()) helper.get();
    return prepared;
}

}  // namespace ledvora

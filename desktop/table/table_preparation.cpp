#include "desktop/table/table_preparation.hpp"

#include "inventory/inventory_numbers.hpp"

#include <array>
#include <atomic>
#include <future>
#include <string_view>
#include <system_error>

namespace ledvora {

TablePreparation prepare_table(const std::vector<InventoryRow>& rows)
{
    // Columns by their cost, the long texts first, taken in turn by whichever thread is free.
    constexpr std::array<std::size_t, COLUMN_COUNT> columns = {NASLOV, AUTOR, IZDAVAC, MESTO, NAPOMENA, DATUM, CENA,
                                                               SIGNATURA, DIMENZIJE, GODINA, BROJ, NABAVKA, POVEZ};
    TablePreparation prepared;
    prepared.sort_ranks.assign(COLUMN_COUNT, {});
    std::atomic<std::size_t> next{0};
    const auto rank_columns = [&] {
        for (std::size_t taken = next++; taken < columns.size(); taken = next++) {
            const std::size_t column = columns[taken];
            std::vector<std::string_view> cells;
            cells.reserve(rows.size());
            for (const InventoryRow& row : rows) cells.emplace_back(row[column]);
            prepared.sort_ranks[column] = display_sort_ranks(cells);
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

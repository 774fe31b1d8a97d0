#pragma once
// Inventory numbers: splitting a cell, the one natural order, range bounds, and the display
// collation the desktop table sorts by.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ledvora {

// Single numbers of one cell, in order; never empty (a cell without numbers gives one "").
std::vector<std::string> split_inventory_numbers(std::string_view value);
// How many numbers split_inventory_numbers gives for `value` (at least 1), without making them.
std::size_t inventory_number_count(std::string_view value);

// The stable order of `numbers` by inventory number key: the indices of `numbers`, sorted.
// Each key is computed once.
std::vector<std::size_t> inventory_number_order(const std::vector<std::string_view>& numbers);

// True when `a` sorts before `b` by inventory number key (for tests and benchmarks).
bool inventory_number_less(std::string_view a, std::string_view b);

// The stripped bounds, or a Failure with one of the two range messages. Absent stays absent.
std::pair<std::optional<std::string>, std::optional<std::string>> validate_inventory_range(
    const std::optional<std::string>& first, const std::optional<std::string>& last);

// A number of a series: white space around it aside, a prefix without digits (of any script)
// followed by one run of ASCII digits, each part as written. The register check finds the gaps
// of such series; the print dialog counts on from their last number.
struct SeriesNumber {
    std::string_view prefix;
    std::string_view digits;
};
std::optional<SeriesNumber> series_number(std::string_view number);

// ASCII digits one higher, as many as before unless all were nines: "0099" gives "0100", "99"
// gives "100".
std::string next_digits(std::string_view digits);

// The stable order of a table column's cells by display collation. Descending keeps equal
// cells in their current relative order and puts empty cells first.
std::vector<std::size_t> display_sort_order(const std::vector<std::string_view>& cells, bool descending);

// The same order from keys computed once: each cell's rank among the column's distinct display
// keys (equal cells share a rank, a smaller rank sorts first). A table computes the ranks of its
// columns once per load; a sort by ranks then costs a counting pass.
std::vector<std::uint32_t> display_sort_ranks(const std::vector<std::string_view>& cells);
// The stable order of lines whose ranks, in their current order, are `ranks`: the same order
// display_sort_order gives for their cells.
std::vector<std::size_t> order_by_ranks(const std::vector<std::uint32_t>& ranks, bool descending);

}  // namespace ledvora

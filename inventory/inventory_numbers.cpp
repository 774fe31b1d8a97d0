/*
 * Splits cells into single inventory numbers, sorts many values by key, checks range bounds and
 * counts digits on by one. The two sorts, by inventory number and by display collation, run
 * through stable_key_order_with_keys and differ only in the collation and direction they pass. A
 * table can reach the same line order in two ways: display_sort_order straight from the cells, or
 * display_sort_ranks once and order_by_ranks for each later sort. The sorts return indices into
 * their input and leave the texts where they are.
 */
#include "inventory/inventory_numbers.hpp"

#include "base/failure.hpp"
#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "inventory/inventory_number_key.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace ledvora {

namespace {

// The stable order of `values` by their keys, and the keys. All keys go into one buffer; the
// sort moves small entries that hold the first eight key bytes as an integer.
struct KeyOrder {
    SortKeys keys;
    std::vector<std::size_t> order;
    // `index` is a place in the input, not in `order`. The view points into keys.bytes, so it must
    // not outlive this object.
    std::string_view key(std::size_t index) const
    {
        return std::string_view(keys.bytes).substr(keys.offsets[index], keys.offsets[index + 1] - keys.offsets[index]);
    }
};

KeyOrder stable_key_order_with_keys(const std::vector<std::string_view>& values, Collation collation, bool descending)
{
    const std::size_t count = values.size();
    // KeyHead holds the index in 32 bits; a larger count would wrap and point entries at the wrong
    // values.
    if (count > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many values to sort");

    SortKeys sorted_keys = sort_keys(values, collation);
    // These references and key_of look into sorted_keys, so it may be moved away only after the
    // sort has finished.
    const std::string& keys = sorted_keys.bytes;
    const std::vector<std::size_t>& offsets = sorted_keys.offsets;

    const auto key_of = [&](std::uint32_t index) {
        return std::string_view(keys).substr(offsets[index], offsets[index + 1] - offsets[index]);
    };
    std::vector<KeyHead> entries(count);
    for (std::size_t i = 0; i < count; ++i)
        entries[i] = key_head(key_of(static_cast<std::uint32_t>(i)), static_cast<std::uint32_t>(i));
    const auto less = [&](const KeyHead& a, const KeyHead& b) { return compare_key_heads(a, b, key_of) < 0; };
    if (descending) {
        // Swapping the arguments keeps equal keys in input order, which reversing an ascending
        // result would not: keys B, C, B at 0, 1, 2 give 1, 0, 2 here, while the reversal would
        // give 1, 2, 0.
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const KeyHead& a, const KeyHead& b) { return less(b, a); });
    } else {
        std::stable_sort(entries.begin(), entries.end(), less);
    }

    KeyOrder result;
    result.order.resize(count);
    for (std::size_t i = 0; i < count; ++i) result.order[i] = entries[i].index;
    // The keys stay in input order; only `order` is sorted.
    result.keys = std::move(sorted_keys);
    return result;
}

std::vector<std::size_t> stable_key_order(const std::vector<std::string_view>& values, Collation collation,
                                          bool descending)
{
    return stable_key_order_with_keys(values, collation, descending).order;
}

// Gives `take` each number of a cell in order: the pieces between ';' and '%', stripped of
// white space, that are not empty.
template <typename Take>
void for_each_number(std::string_view value, const Take& take)
{
    std::size_t start = 0;
    while (true) {
        const std::size_t end = value.find_first_of(";%", start);
        // For the last piece `end` is npos, and substr cuts the huge length down to what is left.
        // After a trailing separator `start` equals the size, which substr still accepts: "12;
        // 13%" gives "12", "13" and an empty piece that is skipped.
        const std::string_view piece = strip_white_space(value.substr(start, end - start));
        if (!piece.empty()) take(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

}  // namespace

std::vector<std::string> split_inventory_numbers(std::string_view value)
{
    std::vector<std::string> numbers;
    for_each_number(value, [&](std::string_view number) { numbers.emplace_back(number); });
    if (numbers.empty()) numbers.emplace_back();
    return numbers;
}

std::size_t inventory_number_count(std::string_view value)
{
    std::size_t count = 0;
    for_each_number(value, [&](std::string_view) { ++count; });
    // Counts the single empty number that split_inventory_numbers adds for a cell such as " ; ".
    return std::max<std::size_t>(count, 1);
}

std::optional<SeriesNumber> series_number(std::string_view number)
{
    const std::string_view text = strip_white_space(number);
    // Walks back over the trailing ASCII digits; afterwards `digits` is where that run starts,
    // which is also the length of the prefix.
    std::size_t digits = text.size();
    while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9') --digits;
    if (digits == text.size()) return std::nullopt;
    const std::string_view prefix = text.substr(0, digits);
    // A digit left in the prefix means there is more than one run: "12/2003" splits into "12/" and
    // "2003" and is refused. ASCII bytes are tested directly, and only other characters are
    // decoded, which also moves `pos` past them.
    for (std::size_t pos = 0; pos < prefix.size();) {
        const auto byte = static_cast<unsigned char>(prefix[pos]);
        if (byte < 0x80) {
            if (byte >= '0' && byte <= '9') return std::nullopt;
            ++pos;
        } else if (decimal_digit_value(next_code_point(prefix, pos)) >= 0) {
            return std::nullopt;
        }
    }
    // Both parts are views into the caller's text, which has to outlive the result.
    return SeriesNumber{prefix, text.substr(digits)};
}

std::string next_digits(std::string_view digits)
{
    std::string next(digits);
    // Adds one from the right: trailing nines become zeros and the digit before them goes up, so
    // "0199" turns into "0100" and then "0200". If no digit is left to raise, a leading 1 is
    // inserted.
    std::size_t i = next.size();
    while (i > 0 && next[i - 1] == '9') next[--i] = '0';
    if (i == 0) {
        next.insert(next.begin(), '1');
    } else {
        ++next[i - 1];
    }
    return next;
}

std::vector<std::size_t> inventory_number_order(const std::vector<std::string_view>& numbers)
{
    return stable_key_order(numbers, Collation::code_points, false);
}

bool inventory_number_less(std::string_view a, std::string_view b)
{
    return inventory_number_key(a) < inventory_number_key(b);
}

std::pair<std::optional<std::string>, std::optional<std::string>> validate_inventory_range(
    const std::optional<std::string>& first, const std::optional<std::string>& last)
{
    const auto strip = [](const std::optional<std::string>& bound) -> std::optional<std::string> {
        if (!bound) return std::nullopt;
        return std::string(strip_white_space(*bound));
    };
    std::optional<std::string> stripped_first = strip(first);
    std::optional<std::string> stripped_last = strip(last);
    // Must come before the order check: the key of an empty text sorts after all others, so a
    // blank last bound would pass there as if it were a very high number.
    if ((stripped_first && stripped_first->empty()) || (stripped_last && stripped_last->empty())) {
        throw Failure("Унесите инвентарни број за сваку укључену границу распона.");
    }
    // Compared by key, so "9" to "10" is a valid range although "10" is the smaller string. Equal
    // bounds pass.
    if (stripped_first && stripped_last &&
        inventory_number_key(*stripped_last) < inventory_number_key(*stripped_first)) {
        throw Failure("Почетни инвентарни број не може бити већи од крајњег.");
    }
    return {std::move(stripped_first), std::move(stripped_last)};
}

std::vector<std::size_t> display_sort_order(const std::vector<std::string_view>& cells, bool descending)
{
    return stable_key_order(cells, Collation::serbian_alphabet, descending);
}

std::vector<std::uint32_t> display_sort_ranks(const std::vector<std::string_view>& cells)
{
    const KeyOrder sorted = stable_key_order_with_keys(cells, Collation::serbian_alphabet, false);
    std::vector<std::uint32_t> ranks(cells.size());
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < sorted.order.size(); ++i) {
        // The rank rises only where the key differs from the one before it in sorted order. Cells
        // "b", "a", "b" sort as 1, 0, 2 and get the ranks 1, 0, 1.
        if (i > 0 && sorted.key(sorted.order[i]) != sorted.key(sorted.order[i - 1])) ++rank;
        ranks[sorted.order[i]] = rank;
    }
    return ranks;
}

std::vector<std::size_t> order_by_ranks(const std::vector<std::uint32_t>& ranks, bool descending)
{
    // A counting sort: stable, and one pass over the lines whatever their number.
    std::uint32_t highest = 0;
    for (const std::uint32_t rank : ranks) highest = std::max(highest, rank);
    // One slot for each rank up to the highest, and one more because counts are stored a place
    // further on. Memory grows with the highest rank, so ranks should be dense, as
    // display_sort_ranks makes them.
    std::vector<std::size_t> start(ranks.empty() ? 0 : static_cast<std::size_t>(highest) + 2, 0);
    // Descending mirrors the ranks instead of the finished order, so lines of equal rank keep
    // their current order.
    const auto slot = [&](std::uint32_t rank) { return descending ? highest - rank : rank; };
    for (const std::uint32_t rank : ranks) ++start[slot(rank) + 1];
    // After the running sum, start[s] is the first output place of slot s. Ranks 1, 0, 1 give the
    // starts 0, 1, 3, and the last loop then places the lines as 1, 0, 2, moving each start on by
    // one as it is used.
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<std::size_t> order(ranks.size());
    for (std::size_t line = 0; line < ranks.size(); ++line) order[start[slot(ranks[line])]++] = line;
    return order;
}

}  // namespace ledvora

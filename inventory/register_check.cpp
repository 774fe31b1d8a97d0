#include "inventory/register_check.hpp"

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "inventory/book_codes.hpp"
#include "inventory/inventory_number_key.hpp"
#include "inventory/inventory_numbers.hpp"
#include "inventory/pdf_date.hpp"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace ledvora {

namespace {

// A gap of several numbers, "од 14 до 17".
std::string gap_range(std::string_view prefix, std::string_view first, std::string_view last)
{
    std::string text = "од ";
    text.append(prefix).append(first).append(" до ").append(prefix).append(last);
    return text;
}

// A finding before its row's texts are copied in.
struct Found {
    std::size_t row;
    FindingKind kind;
    std::string detail;
};

// The Serbian form of a count: one for 1, 21, 31, ... (not 11), few for 2-4, 22-24, ... (not
// 12-14), many for the rest.
std::string counted(std::size_t n, std::string_view one, std::string_view few, std::string_view many)
{
    const std::size_t last = n % 10;
    const std::size_t last_two = n % 100;
    std::string_view word = many;
    if (last == 1 && last_two != 11) {
        word = one;
    } else if (last >= 2 && last <= 4 && (last_two < 12 || last_two > 14)) {
        word = few;
    }
    return std::to_string(n) + " " + std::string(word);
}

std::string quoted(std::string_view text)
{
    return "„" + std::string(text) + "“";
}

// At most `shown` characters of `text`, with "…" when cut.
std::string shortened(std::string_view text, std::size_t shown)
{
    std::size_t pos = 0;
    for (std::size_t count = 0; pos < text.size() && count < shown; ++count) next_code_point(text, pos);
    std::string out(text.substr(0, pos));
    if (pos < text.size()) out += "…";
    return out;
}

// --- Repeated numbers and numbers spelled differently -----------------------------------------

// A detail listing spellings grows with the group; a bound keeps a large group of long
// spellings from holding its whole text once per row.
constexpr std::size_t LISTED_SPELLINGS = 10;
constexpr std::size_t SPELLING_SHOWN = 40;

// The rows of one key (`group`, in the book's order), two or more.
void check_group(std::span<const InventoryRow> rows, std::span<const std::size_t> group, std::vector<Found>& found)
{
    std::vector<std::string_view> spellings;  // in the order first met
    std::unordered_map<std::string_view, std::size_t> counts;
    for (const std::size_t row : group) {
        const std::string_view number = strip_white_space(rows[row][BROJ]);
        if (counts[number]++ == 0) spellings.push_back(number);
    }
    for (const std::size_t row : group) {
        const std::size_t count = counts[strip_white_space(rows[row][BROJ])];
        if (count > 1) found.push_back({row, FindingKind::repeated_number, counted(count, "пут", "пута", "пута")});
    }
    if (spellings.size() == 1) return;
    std::string listed;
    for (std::size_t i = 0; i < spellings.size() && i < LISTED_SPELLINGS; ++i) {
        if (i > 0) listed += ", ";
        listed += quoted(shortened(spellings[i], SPELLING_SHOWN));
    }
    if (spellings.size() > LISTED_SPELLINGS) listed += " и још " + std::to_string(spellings.size() - LISTED_SPELLINGS);
    for (const std::size_t row : group) found.push_back({row, FindingKind::number_spelled_differently, listed});
}

void check_numbers(std::span<const InventoryRow> rows, std::vector<Found>& found)
{
    std::vector<std::string_view> numbers;
    numbers.reserve(rows.size());
    for (const InventoryRow& row : rows) numbers.emplace_back(row[BROJ]);
    const SortKeys keys = sort_keys(numbers, Collation::code_points);
    const auto key = [&keys](std::size_t i) {
        return std::string_view(keys.bytes).substr(keys.offsets[i], keys.offsets[i + 1] - keys.offsets[i]);
    };

    // Rows in the book's order have equal keys side by side; rows in another order are put in
    // the book's order first.
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (key(i) < key(i - 1)) {
            order = inventory_number_order(numbers);
            break;
        }
    }

    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start + 1;
        while (end < order.size() && key(order[end]) == key(order[start])) ++end;
        const std::span<const std::size_t> group(order.data() + start, end - start);
        if (strip_white_space(numbers[group.front()]).empty()) {
            for (const std::size_t row : group)
                found.push_back({row, FindingKind::no_inventory_number, "не штампа се у књизи"});
        } else if (group.size() > 1) {
            check_group(rows, group, found);
        }
        start = end;
    }
}

// --- Gaps in the numbering --------------------------------------------------------------------

// A whole number as its decimal digits without leading zeros ("0" for zero), of any length.
bool value_less(std::string_view a, std::string_view b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// For a value of at least 1.
std::string predecessor(std::string_view value)
{
    std::string previous(value);
    std::size_t i = previous.size();
    while (previous[i - 1] == '0') previous[--i] = '9';
    --previous[i - 1];
    if (previous.size() > 1 && previous.front() == '0') previous.erase(previous.begin());
    return previous;
}

struct SeriesEntry {
    std::string_view value;   // digits without leading zeros
    std::string_view prefix;  // as this row writes it
    std::size_t row;
};

// The entry of a number of a series.
bool series_entry(std::string_view number, std::size_t row, SeriesEntry& entry)
{
    const std::optional<SeriesNumber> series = series_number(number);
    if (!series) return false;
    const std::string_view value = series->digits;
    const std::size_t first = std::min(value.find_first_not_of('0'), value.size() - 1);
    entry = {value.substr(first), series->prefix, row};
    return true;
}

// The series of a prefix: the prefix case-folded.
std::string folded_prefix(std::string_view prefix)
{
    std::string folded;
    if (std::all_of(prefix.begin(), prefix.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // Full case folding changes no ASCII character but the capitals, each to its small letter.
        for (const char c : prefix) folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        return folded;
    }
    for (const char32_t c : case_folded(prefix)) append_utf8(folded, c);
    return folded;
}

void check_series(std::vector<SeriesEntry>& series, std::vector<Found>& found)
{
    // In the book's order the values of one series already rise; in another order they are
    // sorted, the row first written first among equal values.
    const auto less = [](const SeriesEntry& a, const SeriesEntry& b) { return value_less(a.value, b.value); };
    if (!std::is_sorted(series.begin(), series.end(), less)) std::stable_sort(series.begin(), series.end(), less);
    const SeriesEntry* a = nullptr;
    for (const SeriesEntry& b : series) {
        if (a && a->value != b.value) {
            const std::string first_missing = next_digits(a->value);
            if (first_missing != b.value) {
                const std::string last_missing = predecessor(b.value);
                const std::string prefix(a->prefix);
                found.push_back({a->row, FindingKind::numbering_gap,
                                 first_missing == last_missing ? prefix + first_missing
                                                               : gap_range(prefix, first_missing, last_missing)});
            }
        }
        if (!a || a->value != b.value) a = &b;
    }
}

void check_gaps(std::span<const InventoryRow> rows, std::vector<Found>& found)
{
    // Most catalogues number with digits alone: that series needs no search by prefix; and in
    // the book's order numbers of one prefix mostly follow each other, so the last prefix's
    // series is found again without folding it anew.
    std::vector<SeriesEntry> plain;
    std::unordered_map<std::string, std::vector<SeriesEntry>> prefixed;
    std::vector<std::vector<SeriesEntry>*> prefixed_in_order;  // so that findings keep one order
    std::string_view last_prefix;
    std::vector<SeriesEntry>* last_series = nullptr;
    SeriesEntry entry;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (!series_entry(rows[row][BROJ], row, entry)) continue;
        if (entry.prefix.empty()) {
            plain.push_back(entry);
            continue;
        }
        if (!last_series || entry.prefix != last_prefix) {
            const auto [at, added] = prefixed.try_emplace(folded_prefix(entry.prefix));
            if (added) prefixed_in_order.push_back(&at->second);
            last_prefix = entry.prefix;
            last_series = &at->second;
        }
        last_series->push_back(entry);
    }
    check_series(plain, found);
    for (std::vector<SeriesEntry>* series : prefixed_in_order) check_series(*series, found);
}

// --- Dates, titles and codes --------------------------------------------------------------------

// A date in the book's own form, DD.MM.YYYY. naming a real date, which the book prints as it is.
bool in_book_form(std::string_view date)
{
    if (date.size() != 11 || date[2] != '.' || date[5] != '.' || date[10] != '.') return false;
    std::string digits;
    digits += date.substr(0, 2);
    digits += date.substr(3, 2);
    digits += date.substr(6, 4);
    return format_pdf_date(std::string_view(digits)) == date;
}

void check_texts(std::span<const InventoryRow> rows, std::vector<Found>& found)
{
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::string_view date = strip_white_space(rows[row][DATUM]);
        if (date.empty()) {
            found.push_back({row, FindingKind::no_date, {}});
        } else if (format_pdf_date(date) == date && !in_book_form(date)) {
            found.push_back({row, FindingKind::unrecognised_date, "штампа се као " + quoted(date)});
        }
        if (strip_white_space(rows[row][NASLOV]).empty()) found.push_back({row, FindingKind::no_title, {}});
    }
}

void check_codes(std::span<const InventoryRow> rows, Column column, std::span<const BookCode> codes,
                 std::vector<Found>& found)
{
    struct Use {
        std::size_t first_row;
        std::size_t rows;
    };
    std::unordered_map<std::string_view, Use> uses;
    std::vector<std::string_view> values;  // in the order first met
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::string_view value = rows[row][column];
        if (value.empty() || book_code_word(codes, value)) continue;
        const auto [at, added] = uses.try_emplace(value, Use{row, 0});
        if (added) values.push_back(value);
        ++at->second.rows;
    }
    for (const std::string_view value : values) {
        const Use& use = uses.at(value);
        found.push_back(
            {use.first_row, FindingKind::unknown_code,
             std::string(LABELS[column]) + " " + quoted(value) + " у " + counted(use.rows, "реду", "реда", "редова")});
    }
}

}  // namespace

std::vector<Finding> register_check(std::span<const InventoryRow> rows, std::span<const std::int64_t> record_ids)
{
    if (rows.size() != record_ids.size()) throw std::invalid_argument("a record id for every row");
    std::vector<Found> found;
    check_numbers(rows, found);
    check_gaps(rows, found);
    check_texts(rows, found);
    check_codes(rows, POVEZ, BINDING_CODES, found);
    check_codes(rows, NABAVKA, ACQUISITION_CODES, found);
    // Stable: the two columns' unknown codes of one row keep the columns' order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.row != b.row ? a.row < b.row : a.kind < b.kind; });

    std::vector<Finding> findings;
    findings.reserve(found.size());
    for (Found& f : found) {
        findings.push_back(
            {f.kind, f.row, rows[f.row][BROJ], record_ids[f.row], rows[f.row][NASLOV], std::move(f.detail)});
    }
    return findings;
}

}  // namespace ledvora

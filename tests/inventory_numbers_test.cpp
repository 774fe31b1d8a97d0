/*
 * Checks the splitting of a cell into inventory numbers, the two sort keys, and what is built on
 * them: the batch orders, the comparison, the range check and the sort ranks. Key tests list
 * groups in ascending order and compare all pairs through expect_order. The batch functions return
 * indexes into their input and are checked against a stable sort by single keys, or against each
 * other, so equal cells have to keep their order in both directions.
 */
#include "inventory/inventory_number_key.hpp"
#include "inventory/inventory_numbers.hpp"
#include "base/failure.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace ledvora {
namespace {

using Texts = std::vector<std::string>;

// Both ';' and '%' separate, while a comma or an inner space does not. Empty pieces are dropped,
// but a cell with nothing else gives one empty text: "%12;;13%" makes two numbers and ";;" makes
// one. The count therefore is never 0 in these cases, and inventory_number_count has to agree with
// the split.
TEST(SplitInventoryNumbers, Examples)
{
    const std::pair<std::string_view, Texts> cases[] = {
        {"12;13%14", {"12", "13", "14"}},
        {" 12 ; 13 % 14 ", {"12", "13", "14"}},
        {" 12\t", {"12"}},
        {";;", {""}},
        {"", {""}},
        {" ;\u00A0% ", {""}},
        {"12 13", {"12 13"}},
        {"12,13", {"12,13"}},
        {"%12;;13%", {"12", "13"}},
    };
    for (const auto& [cell, expected] : cases) {
        EXPECT_EQ(split_inventory_numbers(cell), expected) << cell;
        EXPECT_EQ(inventory_number_count(cell), expected.size()) << cell;
    }
}

// Each list is in ascending key order; the texts of one inner list have equal keys.
using Groups = std::vector<Texts>;

// Compares every text with every other in both directions, and with itself, instead of just
// neighbours, so an order that is not transitive is noticed. The group indexes give the expected
// result: for {"2"}, {"10"}, {"100"} the pair "2" and "100" has 0 <=> 2, which is less, and texts
// of one group must compare equal.
template <typename MakeKey>
void expect_order(const Groups& groups, MakeKey make_key)
{
    for (std::size_t i = 0; i < groups.size(); ++i) {
        for (std::size_t j = 0; j < groups.size(); ++j) {
            for (const std::string& a : groups[i]) {
                for (const std::string& b : groups[j]) {
                    EXPECT_EQ(make_key(a) <=> make_key(b), i <=> j) << "'" << a << "' against '" << b << "'";
                }
            }
        }
    }
}

// Thirty digits do not fit in a 64-bit integer, which ends at twenty, so the key cannot rest on
// converting a run to a number.
const std::string THIRTY_NINES(30, '9');
const std::string THIRTY_DIGITS = "123456789012345678901234567890";
const std::string LONG_RUN = "1" + std::string(300, '0');  // longer than one length byte holds

// A run of digits counts by its value, without leading zeros and in any script, and stands before
// text, even before a NUL character. Case is folded, a text that ends sorts before its
// continuation, and blank texts come last. Samples with a NUL give their length, since a C string
// would end there.
TEST(InventoryNumberKey, Order)
{
    const std::vector<Groups> cases = {
        {{"2"}, {"10"}, {"100"}},
        {{"A5"}, {"A10"}},
        {{"7", "07", "007", " 7 "}},
        {{"A1", "a1"}},
        {{"99"}, {"A1"}},
        {{"1A"}, {"A1"}},
        {{"12"}, {"12A"}},
        {{"A"}, {"A1"}},
        {{"12"}, {"12 A"}, {"12-1"}, {"12A", "12a"}},
        {{"0", "000"}, {"1"}},
        {{"1"}, {""}},
        {{"zzz"}, {"", "   ", "\u3000\x1c"}},
        {{"3", "\u0663", "\uFF13"}, {"4"}},  // Arabic-Indic and full-width three
        {{"12"}, {"12\u00B2"}, {"13"}},      // a superscript two is text
        {{"12a"}, {"12\u00B2"}, {"12\u00B3"}},
        {{"999"}, {THIRTY_DIGITS, "000" + THIRTY_DIGITS}, {THIRTY_NINES}, {LONG_RUN}},
        {{"x" + THIRTY_NINES + "a"}, {"x" + LONG_RUN + "a"}},
        {{"ш1"}, {"ђ1"}},                    // Cyrillic by code point
        {{"Straße", "STRASSE", "strasse"}},  // full folding: ß folds to ss
        {{"STRASSE"}, {"straßex"}},
        {{"a1"}, {std::string("a\0", 2)}, {"a\x01"}, {"a\x02"}, {"a\x03"}},
        {{std::string("\0", 1)}, {"\x01"}, {"\x02"}},
        {{"a"}, {"a\xC3"}, {"a\xEF\xBF\xBE"}},  // a malformed byte counts as U+FFFD
    };
    for (const Groups& groups : cases) expect_order(groups, inventory_number_key);
}

// Unlike the inventory key, which puts ш1 before ђ1 by code point, this key follows the alphabet:
// ђ stands between д and е. Latin letters come before Cyrillic ones. Different letters may share a
// place, as и and й do, and then count as equal. Numbers still go by value and empty texts still
// come last.
TEST(DisplayKey, Order)
{
    const std::vector<Groups> cases = {
        {{"д"}, {"ђ"}, {"е"}},
        {{"щ"}, {"ш1"}},
        {{"и", "й", "И"}, {"к"}},
        {{"х", "щ"}, {"ц"}},
        {{"ц", "ъ"}, {"ч", "ы"}, {"џ", "ь"}, {"ш", "э"}, {"ю"}, {"я"}, {"ё"}, {"є"}, {"і"}, {"ї"}, {"ў"}},
        {{"л"}, {"љ", "Љ"}, {"м"}},
        {{"z"}, {"ć"}, {"č"}, {"đ"}, {"š"}, {"ž"}, {"а"}},
        {{"Č", "č"}, {"Đ"}},
        {{"2"}, {"10"}, {"a"}, {"A2"}, {""}},
        {{"a"}, {"a1"}, {"a a"}},
        {{"ђ9"}, {"ђ10"}, {"е"}},
    };
    for (const Groups& groups : cases) expect_order(groups, display_key);
}

std::vector<std::size_t> order_of(std::vector<std::string_view> values)
{
    return inventory_number_order(values);
}

TEST(InventoryNumberOrder, StableAndByKey)
{
    // The results are indexes into the input. In the third row "2" is at 6, then come "007", "7"
    // and "07" at 1, 3 and 5, equal and so in input order, then "10" at 2, and the blank texts at
    // 0 and 4 close the list.
    const std::pair<std::vector<std::string_view>, std::vector<std::size_t>> cases[] = {
        {{}, {}},
        {{"12A", "12-1", "12 A", "12"}, {3, 2, 1, 0}},
        {{"", "007", "10", "7", " ", "07", "2"}, {6, 1, 3, 5, 2, 0, 4}},
        {{"a1", "A1", "12345678A", "12345678", "12345678a"}, {3, 2, 4, 0, 1}},
        {{"x123456789012", "x12345678901", "x123456789012"}, {1, 0, 2}},
    };
    for (const auto& [values, expected] : cases) EXPECT_EQ(order_of(values), expected);
}

// The batch sort agrees with a stable sort by the single keys, on texts whose keys share
// long prefixes, are longer than eight bytes, or equal.
TEST(InventoryNumberOrder, AgreesWithSingleKeys)
{
    std::vector<std::string> texts = {"12345678",
                                      "123456789",
                                      "1234567890",
                                      "12345678A",
                                      "12345678a",
                                      "x1234567",
                                      "x12345678",
                                      "x1234567 ",
                                      "",
                                      " ",
                                      THIRTY_DIGITS,
                                      "000" + THIRTY_DIGITS,
                                      THIRTY_NINES,
                                      LONG_RUN,
                                      "ИНВ 12",
                                      "инв 12",
                                      "Инв 2",
                                      "\u0661\u0662",
                                      "12",
                                      "2023/0001",
                                      "2023/001",
                                      "2023/1",
                                      "2023/10",
                                      "2023-1",
                                      "a\x01b",
                                      std::string("a\0b", 3)};
    std::vector<std::string_view> values;
    // Three copies put equal keys far apart, so a sort that is not stable gives other indexes.
    // They go in backwards so that the input does not begin in nearly sorted order. The views
    // point into texts, which must stay unchanged from here on.
    for (int copy = 0; copy < 3; ++copy) values.insert(values.end(), texts.rbegin(), texts.rend());
    std::vector<std::size_t> expected(values.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
    // Builds both keys anew for each comparison: slow, but independent of the batch sort it is
    // compared with.
    std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
        return inventory_number_key(values[a]) < inventory_number_key(values[b]);
    });
    EXPECT_EQ(inventory_number_order(values), expected);
    // This sort starts from the order the first one left, not from the input order. Ties in
    // display_key then match the batch result as long as samples that tie here also tie in
    // inventory_number_key; keep that in mind when adding a text.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](std::size_t a, std::size_t b) { return display_key(values[a]) < display_key(values[b]); });
    EXPECT_EQ(display_sort_order(values, false), expected);
}

TEST(InventoryNumberLess, Examples)
{
    // The comparison is strict: for "07" and "7" neither is less than the other, as the standard
    // sorts require of equal elements.
    EXPECT_TRUE(inventory_number_less("2", "10"));
    EXPECT_FALSE(inventory_number_less("10", "2"));
    EXPECT_FALSE(inventory_number_less("07", "7"));
    EXPECT_FALSE(inventory_number_less("7", "07"));
    EXPECT_TRUE(inventory_number_less("9", ""));
}

// Descending is not ascending read backwards. The cells А and а at 2 and 4 are equal and stay 2, 4
// in both directions, where a plain reversal would give 4, 2.
TEST(DisplaySortOrder, BothDirectionsKeepEqualCellsInOrder)
{
    const std::vector<std::string_view> cells = {"б", "", "А", "10", "а", " ", "2", "Б", "ђ", "е"};
    // Ascending: 2, 10, А, а, б, Б, ђ, е, then the empty cells.
    EXPECT_EQ(display_sort_order(cells, false), (std::vector<std::size_t>{6, 3, 2, 4, 0, 7, 8, 9, 1, 5}));
    // Descending: the empty cells first; equal cells in the same relative order as ascending.
    EXPECT_EQ(display_sort_order(cells, true), (std::vector<std::size_t>{1, 5, 9, 8, 0, 7, 2, 4, 3, 6}));
    EXPECT_TRUE(display_sort_order({}, true).empty());
}

using Bound = std::optional<std::string>;

// An absent bound leaves that side open and stays absent. A given bound comes back trimmed but
// otherwise as typed: "007" keeps its zeros, and the range from it to "7" passes because their
// keys are equal.
TEST(ValidateInventoryRange, Passes)
{
    const std::pair<std::pair<Bound, Bound>, std::pair<Bound, Bound>> cases[] = {
        {{std::nullopt, std::nullopt}, {std::nullopt, std::nullopt}},
        {{"12", std::nullopt}, {"12", std::nullopt}},
        {{std::nullopt, " 12 "}, {std::nullopt, "12"}},
        {{"9", "10"}, {"9", "10"}},
        {{"007", "7"}, {"007", "7"}},
        {{" 12\t", "A1"}, {"12", "A1"}},
    };
    for (const auto& [bounds, expected] : cases) {
        EXPECT_EQ(validate_inventory_range(bounds.first, bounds.second), expected);
    }
}

// A bound that is given but blank fails even when the other is absent. The order check alone would
// let "10" to " " through, since blank texts sort last. Bounds are compared by key: "10" to "9" is
// reversed, though as plain text "10" comes first, and "A1" to "99" is reversed because digits
// stand before letters.
TEST(ValidateInventoryRange, Failures)
{
    const std::string empty_bound = "Унесите инвентарни број за сваку укључену границу распона.";
    const std::string reversed = "Почетни инвентарни број не може бити већи од крајњег.";
    const std::pair<std::pair<Bound, Bound>, std::string> cases[] = {
        {{"  ", "10"}, empty_bound}, {{"1", ""}, empty_bound}, {{"", std::nullopt}, empty_bound},
        {{"10", " "}, empty_bound},  {{"10", "9"}, reversed},  {{"A1", "99"}, reversed},
    };
    for (const auto& [bounds, message] : cases) {
        // Named in the capture: clang 14, which clang-tidy uses, cannot capture a structured binding.
        EXPECT_EQ(test::failure_message([&bounds = bounds] { validate_inventory_range(bounds.first, bounds.second); }),
                  message)
            << bounds.first.value_or("(absent)");
    }
}

}  // namespace
}  // namespace ledvora

namespace ledvora {
namespace {

// Ranks are computed once from the stored cells and then sort the lines as plain integers,
// whatever order they are in at the moment. The result must equal a full display_sort_order of
// that same current order, ties included.
TEST(DisplaySortRanks, SortingByRanksGivesTheDisplayOrderFromAnyStartingOrder)
{
    // The repeated names, the pairs that differ in case and the blank cells are there for the
    // ties.
    const std::vector<std::string> cells = {"Шабац", "",    "Ćuprija", "ćuprija", "Ана",    "ана", "Zagreb",
                                            "Ђорђе", "Dj",  "10",      "9",       "Љиљана", "Lj",  "Ана",
                                            "",      "  ",  "Чачак",   "Cacak",   "Žiča",   "Ж",   "z",
                                            "Беч",   "беч", "Њујорк",  "Шабац"};
    std::vector<std::string_view> views(cells.begin(), cells.end());
    const std::vector<std::uint32_t> ranks = display_sort_ranks(views);
    // The lines in a few current orders: as stored, reversed, and shuffled.
    std::vector<std::vector<std::size_t>> starts(3, std::vector<std::size_t>(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        starts[0][i] = i;
        starts[1][i] = cells.size() - 1 - i;
        starts[2][i] = (i * 7) % cells.size();  // 7 and 25 share no factor: a permutation
    }
    for (const std::vector<std::size_t>& start : starts) {
        std::vector<std::string_view> current;
        std::vector<std::uint32_t> current_ranks;
        // Cells and ranks are moved by the same line index, so position k in both lists speaks of
        // the same cell. The orders compared below are positions in the current list, not stored
        // line numbers.
        for (const std::size_t line : start) {
            current.push_back(views[line]);
            current_ranks.push_back(ranks[line]);
        }
        for (const bool descending : {false, true}) {
            // In the message start[1] tells the three starting orders apart: it is 1 as stored, 23
            // reversed and 7 shuffled.
            EXPECT_EQ(order_by_ranks(current_ranks, descending), display_sort_order(current, descending))
                << "from order " << start[1] << (descending ? ", descending" : "");
        }
    }
    // If equal cells had different ranks, sorting by rank would put them in their stored order and
    // lose the order they currently stand in.
    EXPECT_EQ(ranks[0], ranks[24]) << "equal cells share a rank";
    EXPECT_TRUE(order_by_ranks({}, false).empty());
}

}  // namespace
}  // namespace ledvora

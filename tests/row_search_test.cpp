/*
 * Covers searching the inventory by text: search_folded reduces Cyrillic, Latin, case and
 * diacritics to one spelling, build_row_search_index prepares a RowTable, and matching_rows
 * returns the ascending positions of rows with a cell containing the folded query.
 * matching_rows_among does the same within a list of earlier matches. The index belongs to the
 * texts it was built over, so a table that has gained texts needs a new one.
 */
#include "inventory/row_search.hpp"
#include "inventory/search_folding.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ledvora {
namespace {

// Letters with two Latin counterparts unfold to both, so Ђ, Đ and Dj all give "dj", and Џ, Dž and
// the one-letter digraph all give "dz". White space such as a tab or a line break becomes a plain
// space.
TEST(SearchFolding, SerbianScriptsCaseAndDiacriticsFoldAlike)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Петровић", "petrovic"}, {"Petrović", "petrovic"}, {"PETROVIC", "petrovic"},
        {"ПЕТРОВИЋ", "petrovic"}, {"Ђорђе", "djordje"},     {"Đorđe", "djordje"},
        {"ĐORĐE", "djordje"},     {"Djordje", "djordje"},   {"Љубав", "ljubav"},
        {"Ljubav", "ljubav"},     {"ǈubav", "ljubav"},  // the digraph as one letter
        {"Њиве", "njive"},        {"ǋive", "njive"},        {"Џеп", "dzep"},
        {"Džep", "dzep"},         {"ǅep", "dzep"},          {"Чачак", "cacak"},
        {"Čačak", "cacak"},       {"Шабац", "sabac"},       {"Жича", "zica"},
        {"Ћуприја", "cuprija"},   {"Јагодина", "jagodina"}, {"Хајдук", "hajduk"},
        {"Müller", "muller"},     {"Straße", "strasse"},    {"Ｍ１", "m1"},  // full-width letters and digits
        {"12 345-3", "12 345-3"}, {"a\tb\nc", "a b c"},     {"", ""},
    };
    for (const auto& [text, folded] : cases) EXPECT_EQ(search_folded(text), folded) << text;
}

TEST(SearchFolding, MalformedBytesAndNonSerbianLettersStillFold)
{
    // The byte 0xFF cannot occur in UTF-8 and turns into U+FFFD, whose three bytes are expected
    // here; the letter before it still folds.
    EXPECT_EQ(search_folded("A\xFF"), "a\xEF\xBF\xBD");
    EXPECT_EQ(search_folded("Ясная"), "яsnaя") << "letters Serbian lacks keep their script, in lower case";
    EXPECT_EQ(search_folded("Ελλάδα"), "ελλαδα");
}

std::vector<InventoryRow> rows_with_titles(const std::vector<std::string>& titles)
{
    std::vector<InventoryRow> rows;
    for (const std::string& title : titles) {
        InventoryRow& row = rows.emplace_back();
        row[NASLOV] = title;
        // The size already includes the new row, so numbers start at 1 and are one more than the
        // row's position.
        row[BROJ] = std::to_string(rows.size());
    }
    return rows;
}

TEST(RowSearch, FindsRowsByAnyCellInEitherScript)
{
    const RowTable rows =
        row_table(rows_with_titles({"Петровић", "Ana Karenjina", "Petrović i drugi", "Нико", "petrovic"}));
    const RowSearchIndex index = build_row_search_index(rows);
    const std::vector<std::uint32_t> petrovic = {0, 2, 4};
    for (const char* query : {"petrovic", "Petrović", "Петровић", "ПЕТРО"}) {
        EXPECT_EQ(matching_rows(index, rows, search_folded(query)), petrovic) << query;
    }
    // Both scripts must find position 1: "Карењина" folds to "karenjina" through њ giving "nj".
    EXPECT_EQ(matching_rows(index, rows, search_folded("karenjina")), std::vector<std::uint32_t>{1});
    EXPECT_EQ(matching_rows(index, rows, search_folded("Карењина")), std::vector<std::uint32_t>{1});
    // No title holds a 3, so the match comes from the number of the third row.
    EXPECT_EQ(matching_rows(index, rows, search_folded("3")), std::vector<std::uint32_t>{2})
        << "the inventory number's cell";
    EXPECT_TRUE(matching_rows(index, rows, search_folded("zzz")).empty());
    // An empty query matches every row.
    EXPECT_EQ(matching_rows(index, rows, "").size(), rows.size());
}

// Row 0 holds "ab" and "cd" in two cells, row 1 holds "abcd" in one. If the cells were searched as
// one run of text, both queries would wrongly find row 0 too.
TEST(RowSearch, AMatchNeverRunsAcrossTwoCells)
{
    std::vector<InventoryRow> lines(2);
    lines[0][BROJ] = "ab";
    lines[0][1] = "cd";
    lines[1][NASLOV] = "abcd";
    const RowTable rows = row_table(lines);
    const RowSearchIndex index = build_row_search_index(rows);
    EXPECT_EQ(matching_rows(index, rows, "abcd"), std::vector<std::uint32_t>{1});
    EXPECT_EQ(matching_rows(index, rows, "bc"), std::vector<std::uint32_t>{1});
}

TEST(RowSearch, RowsSharingATextAreAllFoundAndEachOnce)
{
    // The copies of a record share their cells' texts, and so do rows far apart; a row whose
    // cells match in several columns is listed once.
    std::vector<InventoryRow> lines(6);
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i][BROJ] = std::to_string(i);
    for (const std::size_t i : {0, 1, 4}) lines[i][MESTO] = "Београд";
    lines[2][MESTO] = "Нови Сад";
    lines[4][IZDAVAC] = "Београдска књига";
    lines[5][NAPOMENA] = "штампано у Београду";
    const RowTable rows = row_table(lines);
    ASSERT_EQ(rows.texts(MESTO).size(), 3u) << "Београд, the empty text and Нови Сад";
    const RowSearchIndex index = build_row_search_index(rows);
    // Row 4 matches in two columns, MESTO and IZDAVAC, yet is listed once. Row 5 matches inside a
    // longer text, in another case form of the word.
    EXPECT_EQ(matching_rows(index, rows, "beograd"), (std::vector<std::uint32_t>{0, 1, 4, 5}));
    // Of the four earlier matches only row 5 has the added "u"; "Београдска" goes on with an s.
    EXPECT_EQ(matching_rows_among(index, rows, "beogradu", {0, 1, 4, 5}), std::vector<std::uint32_t>{5});
    EXPECT_EQ(matching_rows(index, rows, "sad"), std::vector<std::uint32_t>{2});
}

// A longer query can only lose matches, so each result may serve as the list for the next one:
// "pe" finds all six rows, "pet" drops Пера, "petr" drops Petar and "petrovi" drops petrovac.
TEST(RowSearch, ANarrowerQueryAmongEarlierMatchesGivesWhatAFullPassGives)
{
    const RowTable rows =
        row_table(rows_with_titles({"Петровић", "Petar", "Петар Петровић", "Пера", "petrovac", "xpetrovic"}));
    const RowSearchIndex index = build_row_search_index(rows);
    std::vector<std::uint32_t> previous = matching_rows(index, rows, "pe");
    for (const char* query : {"pet", "petr", "petro", "petrovi", "petrovic"}) {
        const std::vector<std::uint32_t> narrowed = matching_rows_among(index, rows, query, previous);
        EXPECT_EQ(narrowed, matching_rows(index, rows, query)) << query;
        previous = narrowed;
    }
    EXPECT_EQ(previous, (std::vector<std::uint32_t>{0, 2, 5}));
}

TEST(RowSearch, AnIndexOverOtherTextsIsRefused)
{
    RowTable rows = row_table(rows_with_titles({"a", "b"}));
    const RowSearchIndex index = build_row_search_index(rows);
    EXPECT_TRUE(indexes(index, rows));
    // Adds one row whose title and number are both new to the table, so the index no longer covers
    // its texts.
    rows.push_back(rows_with_titles({"c", "d", "e"}).back());
    EXPECT_FALSE(indexes(index, rows));
    EXPECT_THROW(matching_rows(index, rows, "c"), std::invalid_argument);
    // Both searches refuse the stale index, this one even when asked only about the new row.
    EXPECT_THROW(matching_rows_among(index, rows, "c", {2}), std::invalid_argument);
}

}  // namespace
}  // namespace ledvora

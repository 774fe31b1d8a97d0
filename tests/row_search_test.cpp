#include "inventory/row_search.hpp"
#include "inventory/search_folding.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ledvora {
namespace {

TEST(SearchFolding, SerbianScriptsCaseAndDiacriticsFoldAlike)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Петровић", "petrovic"},
        {"Petrović", "petrovic"},
        {"PETROVIC", "petrovic"},
        {"ПЕТРОВИЋ", "petrovic"},
        {"Ђорђе", "djordje"},
        {"Đorđe", "djordje"},
        {"ĐORĐE", "djordje"},
        {"Djordje", "djordje"},
        {"Љубав", "ljubav"},
        {"Ljubav", "ljubav"},
        {"ǈubav", "ljubav"},  // the digraph as one letter
        {"Њиве", "njive"},
        {"ǋive", "njive"},
        {"Џеп", "dzep"},
        {"Džep", "dzep"},
        {"ǅep", "dzep"},
        {"Чачак", "cacak"},
        {"Čačak", "cacak"},
        {"Шабац", "sabac"},
        {"Жича", "zica"},
        {"Ћуприја", "cuprija"},
        {"Јагодина", "jagodina"},
        {"Хајдук", "hajduk"},
        {"Müller", "muller"},
        {"Straße", "strasse"},
        {"Ｍ１", "m1"},  // full-width letters and digits
        {"12 345-3", "12 345-3"},
        {"a\tb\nc", "a b c"},
        {"", ""},
    };
    for (const auto& [text, folded] : cases) EXPECT_EQ(search_folded(text), folded) << text;
}

TEST(SearchFolding, MalformedBytesAndNonSerbianLettersStillFold)
{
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
        row[BROJ] = std::to_string(rows.size());
    }
    return rows;
}

TEST(RowSearch, FindsRowsByAnyCellInEitherScript)
{
    const std::vector<InventoryRow> rows = rows_with_titles({"Петровић", "Ana Karenjina", "Petrović i drugi", "Нико", "petrovic"});
    const RowSearchIndex index = build_row_search_index(rows);
    const std::vector<std::uint32_t> petrovic = {0, 2, 4};
    for (const char* query : {"petrovic", "Petrović", "Петровић", "ПЕТРО"}) {
        EXPECT_EQ(matching_rows(index, search_folded(query)), petrovic) << query;
    }
    EXPECT_EQ(matching_rows(index, search_folded("karenjina")), std::vector<std::uint32_t>{1});
    EXPECT_EQ(matching_rows(index, search_folded("Карењина")), std::vector<std::uint32_t>{1});
    EXPECT_EQ(matching_rows(index, search_folded("3")), std::vector<std::uint32_t>{2}) << "the inventory number's cell";
    EXPECT_TRUE(matching_rows(index, search_folded("zzz")).empty());
    EXPECT_EQ(matching_rows(index, "").size(), rows.size());
}

TEST(RowSearch, AMatchNeverRunsAcrossTwoCells)
{
    std::vector<InventoryRow> rows(2);
    rows[0][BROJ] = "ab";
    rows[0][1] = "cd";
    rows[1][NASLOV] = "abcd";
    const RowSearchIndex index = build_row_search_index(rows);
    EXPECT_EQ(matching_rows(index, "abcd"), std::vector<std::uint32_t>{1});
    EXPECT_EQ(matching_rows(index, "bc"), std::vector<std::uint32_t>{1});
}

TEST(RowSearch, ANarrowerQueryAmongEarlierMatchesGivesWhatAFullPassGives)
{
    const std::vector<InventoryRow> rows =
        rows_with_titles({"Петровић", "Petar", "Петар Петровић", "Пера", "petrovac", "xpetrovic"});
    const RowSearchIndex index = build_row_search_index(rows);
    std::vector<std::uint32_t> previous = matching_rows(index, "pe");
    for (const char* query : {"pet", "petr", "petro", "petrovi", "petrovic"}) {
        const std::vector<std::uint32_t> narrowed = matching_rows_among(index, query, previous);
        EXPECT_EQ(narrowed, matching_rows(index, query)) << query;
        previous = narrowed;
    }
    EXPECT_EQ(previous, (std::vector<std::uint32_t>{0, 2, 5}));
}

}  // namespace
}  // namespace ledvora

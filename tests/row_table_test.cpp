/*
 * Covers RowTable, which keeps each column as a list of texts and a code per row pointing into it.
 * While interning lasts, equal cells of a column share one text; after finish_interning or
 * number_texts_by_rows each added cell gets a text of its own. Whatever is inserted, reordered or
 * renumbered, row(i) must give back the same cells, which the tests check by comparing whole rows.
 */
#include "inventory/row_table.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ledvora {
namespace {

InventoryRow row_of(const std::string& broj, const std::string& naslov, const std::string& mesto)
{
    InventoryRow row;
    row[BROJ] = broj;
    row[NASLOV] = naslov;
    row[MESTO] = mesto;
    return row;
}

std::vector<InventoryRow> all_rows(const RowTable& table)
{
    std::vector<InventoryRow> rows;
    for (std::size_t i = 0; i < table.size(); ++i) rows.push_back(table.row(i));
    return rows;
}

TEST(RowTable, EveryCellComesBackAsItWasAndEqualCellsOfAColumnShareOneText)
{
    // Cells of every kind, and more distinct texts than the interning's first table holds, each
    // met several times and not only in neighbouring rows.
    std::vector<InventoryRow> rows = {
        row_of("1", std::string("нул") + '\0' + "бајт", ""),
        row_of("2", std::string(70000, 'x'), "Београд"),
        row_of("", "", "Београд "),
        row_of("1", "Београд", "Београд"),
    };
    // Adds 1000 different numbers, each three times, and 700 titles, each at least four times,
    // with equal ones far apart.
    for (int i = 0; i < 3000; ++i)
        rows.push_back(row_of(std::to_string(i % 1000), "наслов " + std::to_string(i % 700), "Ниш"));
    const RowTable table = row_table(rows);
    ASSERT_EQ(table.size(), rows.size());
    EXPECT_EQ(all_rows(table), rows);
    // Compares with a set of the column's cells. Columns left unset have just one text, the empty
    // one.
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
        std::set<std::string> distinct;
        for (const InventoryRow& row : rows) distinct.insert(row[column]);
        EXPECT_EQ(table.texts(column).size(), distinct.size()) << COLUMNS[column];
    }
    EXPECT_EQ(table.code(1, MESTO), table.code(3, MESTO));
    EXPECT_NE(table.code(2, MESTO), table.code(3, MESTO)) << "a trailing space makes another text";
    EXPECT_EQ(table.code(0, BROJ), table.code(3, BROJ));
}

TEST(RowTable, InsertsAndReordersMoveWholeRows)
{
    RowTable table = row_table({row_of("a", "A", "1"), row_of("b", "B", "2"), row_of("c", "C", "1")});
    table.insert(1, row_of("x", "X", "2"));
    // Position 4 equals the size after the first insert and means appending; with five rows, 6 is
    // past that limit and throws.
    table.insert(4, row_of("z", "A", "3"));
    EXPECT_EQ(all_rows(table),
              (std::vector<InventoryRow>{row_of("a", "A", "1"), row_of("x", "X", "2"), row_of("b", "B", "2"),
                                         row_of("c", "C", "1"), row_of("z", "A", "3")}));
    EXPECT_THROW(table.insert(6, row_of("", "", "")), std::out_of_range);
    table.reorder({4, 3, 2, 1, 0});
    EXPECT_EQ(table.row(0), row_of("z", "A", "3"));
    EXPECT_EQ(table.row(4), row_of("a", "A", "1"));
    // An order must name as many rows as the table has, and each must exist: too short a list and
    // the position 9 throw different exceptions.
    EXPECT_THROW(table.reorder({0, 1}), std::invalid_argument);
    EXPECT_THROW(table.reorder({0, 1, 2, 3, 9}), std::out_of_range);
}

TEST(RowTable, AfterTheInterningEndsEachCellIsStoredAnewAndAllStayReadable)
{
    RowTable table = row_table({row_of("1", "A", "Ниш"), row_of("2", "A", "Ниш")});
    EXPECT_EQ(table.texts(NASLOV).size(), 1u);
    table.finish_interning();
    table.push_back(row_of("3", "A", "Ниш"));
    table.insert(0, row_of("0", "A", "Ниш"));
    // One shared "A" from before the end of interning, plus one for each of the two rows added
    // after it.
    EXPECT_EQ(table.texts(NASLOV).size(), 3u);
    EXPECT_EQ(all_rows(table), (std::vector<InventoryRow>{row_of("0", "A", "Ниш"), row_of("1", "A", "Ниш"),
                                                          row_of("2", "A", "Ниш"), row_of("3", "A", "Ниш")}));
}

TEST(RowTable, TextsNumberedByTheirRowsKeepEveryCell)
{
    RowTable table = row_table(
        {row_of("1", "Б", "Ниш"), row_of("2", "А", "Београд"), row_of("3", "Б", "Ниш"), row_of("4", "В", "Београд")});
    // The reversal leaves the codes out of step with the rows, so that the renumbering has
    // something to change.
    table.reorder({3, 2, 1, 0});
    const std::vector<InventoryRow> before = all_rows(table);
    table.number_texts_by_rows();
    EXPECT_EQ(all_rows(table), before);
    // В, Б, А from the top: the codes follow the rows.
    EXPECT_EQ(table.codes(NASLOV), (std::vector<std::uint32_t>{0, 1, 2, 1}));
    // From the top the places are Београд, Ниш, Београд, Ниш, so Београд becomes text 0.
    EXPECT_EQ(table.codes(MESTO), (std::vector<std::uint32_t>{0, 1, 0, 1}));
    EXPECT_EQ(table.texts(MESTO)[0], "Београд");
    // "В" is already among the three titles but is stored again, making four.
    table.push_back(row_of("5", "В", "Ниш"));
    EXPECT_EQ(table.texts(NASLOV).size(), 4u) << "the interning has ended";
    EXPECT_EQ(table.row(4), row_of("5", "В", "Ниш"));
}

}  // namespace
}  // namespace ledvora

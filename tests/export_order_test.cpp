#include "base/failure.hpp"
#include "db/export_order.hpp"
#include "db/working_database.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace ledvora {
namespace {

// Number cells whose order hangs on ties: one number alone and inside several, numbers that
// differ only by white space, letter case or leading zeros, a number twice in one cell,
// separators without numbers, and empty cells.
const std::vector<std::string> TIED_CELLS = {
    "5",    "5; 3", "3",  "05", " 5 ", "",     "  ",   ";", "5%5", "a;b", "A",     "a",    "3;5;5",
    "12%4", ";;",   "7;", "%7", "  7", "И-12", "и-12", "0", "00",  "10",  "9; 10", "x\ty",
};

// Stores one row per cell, each with a title of its own so that every row can be told apart.
void store_cells(const std::filesystem::path& db, const std::vector<std::string>& cells)
{
    store_workbook_rows(db, [&](const std::function<void(const InventoryRow&)>& store) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            InventoryRow row;
            row[BROJ] = cells[i];
            row[NASLOV] = "ред " + std::to_string(i);
            store(row);
        }
        return std::string("1");
    });
}

std::vector<InventoryRow> rows_in_order(const std::filesystem::path& db)
{
    std::vector<InventoryRow> rows;
    read_exported_rows(db, export_order(db), [&](InventoryRow&& row) { rows.push_back(std::move(row)); });
    return rows;
}

TEST(ExportOrder, RowsReadInTheOrderAreExportRows)
{
    std::vector<std::string> reversed(TIED_CELLS.rbegin(), TIED_CELLS.rend());
    std::vector<std::string> many;  // every cell many times, in a scrambled order
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) many.push_back(TIED_CELLS[random() % TIED_CELLS.size()]);
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"each once", TIED_CELLS}, {"each once, reversed", reversed}, {"scrambled", many}, {"none", {}}};
    for (const auto& [name, cells] : cases) {
        test::TempDir dir;
        const auto db = dir / "база.sqlite";
        store_cells(db, cells);
        EXPECT_EQ(rows_in_order(db), export_rows(db)) << name;
    }
}

TEST(ExportOrder, TheCountIsHeardBeforeTheOrderIsMade)
{
    test::TempDir dir;
    const auto db = dir / "база.sqlite";
    store_cells(db, TIED_CELLS);
    std::optional<std::size_t> heard;
    const std::vector<ExportedNumber> order = export_order(db, [&](std::size_t count) { heard = count; });
    EXPECT_EQ(heard, order.size());
    EXPECT_EQ(order.size(), export_rows(db).size());
    EXPECT_EQ(test::failure_message([&] { export_order(db, [](std::size_t) { throw Failure("Превише."); }); }),
              "Превише.");
}

}  // namespace
}  // namespace ledvora

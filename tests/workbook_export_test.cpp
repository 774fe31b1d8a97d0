#include "base/failure.hpp"
#include "db/export_order.hpp"
#include "db/sqlite.hpp"
#include "db/working_database.hpp"
#include "exchange/sheet_limits.hpp"
#include "exchange/workbook_export.hpp"
#include "exchange/workbook_reader.hpp"
#include "exchange/workbook_writer.hpp"
#include "exchange/zip_archive.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace ledvora {
namespace {

InventoryRow row_of(std::string number, std::string title)
{
    InventoryRow row;
    row[BROJ] = std::move(number);
    row[NASLOV] = std::move(title);
    return row;
}

void store(const std::filesystem::path& db, const std::vector<InventoryRow>& rows)
{
    store_workbook_rows(db, [&](const std::function<void(const InventoryRow&)>& to) {
        for (const InventoryRow& row : rows) to(row);
        return std::string("3");
    });
}

std::string sheet_xml(const std::filesystem::path& path)
{
    return ZipArchive(test::read_file(path), "x").read("xl/worksheets/sheet1.xml", PartLimits{std::uint64_t{1} << 30});
}

std::vector<std::string> folder_files(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(test::path_text(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// The files this process holds open, where the system lists them. Under Wine /proc is the
// emulator's own list, which grows with its threads' pipes: Windows has no such list.
std::optional<std::ptrdiff_t> open_files()
{
#ifdef _WIN32
    return std::nullopt;
#else
    std::error_code error;
    std::filesystem::directory_iterator fds("/proc/self/fd", error);
    if (error) return std::nullopt;
    return std::distance(fds, std::filesystem::directory_iterator());
#endif
}

// Rows without a number come last, and rows without any value among them: the sheet leaves
// those out, and still the filter spans every row and the written workbook is found complete.
TEST(WorkbookExport, RowsWithoutAValueAtTheEndAreWithinTheFilter)
{
    const InventoryRow blank{};
    const std::pair<const char*, std::vector<InventoryRow>> cases[] = {
        {"empty rows last",
         {row_of("2", "Б"), blank, row_of(" ", ""), row_of(";", "без броја"), row_of("1", "А"), blank}},
        {"a row without a number after the empty ones", {blank, row_of("1", "А"), blank, row_of("", "без броја")}},
        {"only empty rows", {blank, row_of("  ", "")}},
    };
    for (const auto& [name, rows] : cases) {
        test::TempDir dir;
        const auto db = dir / "база.sqlite";
        store(db, rows);
        const auto target = dir / "књига.xlsx";
        excel(db, target);
        const std::vector<InventoryRow> exported = export_rows(db);
        std::vector<InventoryRow> shown;
        std::copy_if(exported.begin(), exported.end(), std::back_inserter(shown),
                     [&](const InventoryRow& row) { return row != blank; });
        const WorkbookContent content = read_workbook(target);
        EXPECT_EQ(std::vector<InventoryRow>(content.rows.begin(), content.rows.end()), shown) << name;
        const std::string extent = std::to_string(exported.size() + 1);
        const std::string xml = sheet_xml(target);
        EXPECT_TRUE(test::contains(xml, "<dimension ref=\"A1:N" + extent + "\"/>")) << name;
        EXPECT_TRUE(test::contains(xml, "<autoFilter ref=\"A1:M" + extent + "\"/>")) << name;
    }
}

// A reading that fails or stops short after some rows were written fails the export, with the
// reading's own sentence where it has one; the previous workbook stays, no temporary file is
// left and none is held open.
TEST(WorkbookExport, AReadingThatFailsMidwayFailsTheExportAndLeavesNothing)
{
    test::TempDir dir;
    const auto db = dir / "база.sqlite";
    std::vector<InventoryRow> rows;
    for (int i = 0; i < 3000; ++i) rows.push_back(row_of(std::to_string(i), "Наслов " + std::to_string(i)));
    store(db, rows);
    const std::vector<ExportedNumber> order = export_order(db);
    const auto target = dir / "стара.xlsx";
    test::write_file(target, "претходни садржај");
    const std::vector<std::string> before = folder_files(dir.path());
    const std::optional<std::ptrdiff_t> files_open = open_files();

    const auto first_rows = [](const RowSink& sink) {
        for (int i = 0; i < 2000; ++i) sink(row_of(std::to_string(i), "x"));
    };
    WorkbookRows failing{order.size(), [&](const RowSink& sink) {
                             first_rows(sink);
                             throw Failure("Извор је отказао усред читања.");
                         }};
    // A reading that ends early, without a word.
    WorkbookRows short_of_rows{order.size(), first_rows};
    // A row of the order that is gone from the database when its turn comes.
    {
        Connection connection(db, Connection::Mode::Existing);
        connection.execute("DELETE FROM inventory WHERE id = " + std::to_string(order[2500].stored_id));
    }
    WorkbookRows gone{order.size(), [&](const RowSink& sink) { read_exported_rows(db, order, sink); }};
    const std::pair<const WorkbookRows*, std::string> cases[] = {
        {&failing, "Извор је отказао усред читања."},
        {&gone, "Није могуће прочитати радну базу „" + test::path_text(db) + "“: "},
        {&short_of_rows, "Није могуће уписати Excel фајл „" + test::path_text(target) + "“: уписани фајл је непотпун."},
    };
    for (const auto& entry : cases) {
        const WorkbookRows* source = entry.first;
        const std::string& sentence = entry.second;
        std::int64_t written = 0;
        const std::string text = test::user_text([&] {
            write_workbook_rows(*source, 3, target, [&](const ProgressReport& report) { written = report.done; });
        });
        EXPECT_TRUE(text.starts_with(sentence)) << text;
        EXPECT_GE(written, 2000) << "the rows before the failure were written";
        EXPECT_EQ(test::read_file(target), "претходни садржај");
        EXPECT_EQ(folder_files(dir.path()), before);
        if (files_open) {
            EXPECT_EQ(open_files(), files_open) << sentence;
        }
    }
}

}  // namespace
}  // namespace ledvora

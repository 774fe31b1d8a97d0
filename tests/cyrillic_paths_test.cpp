// A catalogue whose folders and files have Cyrillic names, as on a Serbian librarian's
// computer, converted end to end through the command line program: both sources, the XRF file
// found by its name, the working database and the workbook, and the workbook loaded back.
#include "db/working_database.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace ledvora {
namespace {

using test::path_text;

std::filesystem::path example(const char* name)
{
    return test::source_dir() / "examples" / name;
}

// A Cyrillic folder inside `dir`, made.
std::filesystem::path folder(const test::TempDir& dir, std::string_view name)
{
    const auto path = dir / name;
    std::filesystem::create_directories(path);
    return path;
}

std::filesystem::path child(const std::filesystem::path& dir, std::string_view name)
{
    return dir / std::filesystem::path(std::u8string(name.begin(), name.end()));
}

TEST(CyrillicPaths, BothSourcesBecomeADatabaseAndAWorkbookThatLoadBack)
{
    test::TempDir dir;
    const auto sources = folder(dir, "Каталог библиотеке");
    const auto iso = child(sources, "каталог књига.iso");
    std::filesystem::copy_file(example("example.iso"), iso);
    // The XRF file differs from the master file in the case of its Cyrillic name.
    const auto mst = child(sources, "КЊИГЕ.MST");
    std::filesystem::copy_file(example("EXAMPLE.MST"), mst);
    std::filesystem::copy_file(example("EXAMPLE.xrf"), child(sources, "књиге.xrf"));
    const auto databases = folder(dir, "Радне базе");
    const auto workbooks = folder(dir, "Исправке у Excel-у");

    struct Case {
        std::filesystem::path source;
        std::string db;
        std::string workbook;
    };
    const Case cases[] = {
        {iso, "из ISO фајла.sqlite", "исправке из ISO.xlsx"},
        {mst, "из MST фајла.sqlite", "исправке из MST.xlsx"},
    };
    std::vector<std::vector<InventoryRow>> converted;
    for (const Case& c : cases) {
        const auto db = child(databases, c.db);
        const auto workbook = child(workbooks, c.workbook);
        const auto result = test::run_program(test::command_line_program(), {path_text(c.source), "--db", path_text(db),
                                                                             "--xlsx", path_text(workbook)});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "Записи: 276\n");
        EXPECT_EQ(result.err, "");
        ASSERT_TRUE(std::filesystem::is_regular_file(db)) << c.db;
        ASSERT_TRUE(std::filesystem::is_regular_file(workbook)) << c.workbook;
        EXPECT_EQ(bibliographic_record_count(db), 276) << c.db;
        converted.push_back(export_rows(db));

        // The workbook loads back into a database of its own, row for row.
        const auto reloaded = child(databases, "из " + c.workbook + ".sqlite");
        const auto loaded = test::run_program(test::command_line_program(),
                                              {path_text(workbook), "--db", path_text(reloaded)});
        EXPECT_EQ(loaded.status, 0) << loaded.err;
        EXPECT_EQ(loaded.out, "Записи: " + std::to_string(converted.back().size()) + "\n");
        EXPECT_EQ(export_rows(reloaded), converted.back()) << c.workbook;
    }
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted[0].size(), 400u);
    EXPECT_EQ(converted[0], converted[1]);
}

// Bare names, relative to a working folder with a Cyrillic name, as a batch file started in
// that folder gives them; and a missing file is named in the sentence as it was given.
TEST(CyrillicPaths, BareNamesInACyrillicWorkingFolder)
{
    test::TempDir dir;
    const auto work = folder(dir, "Библиотека „Вук Караџић“");
    std::filesystem::copy_file(example("EXAMPLE.MST"), child(work, "фонд.mst"));
    std::filesystem::copy_file(example("EXAMPLE.xrf"), child(work, "ФОНД.XRF"));
    const auto result = test::run_program(test::command_line_program(),
                                          {"фонд.mst", "--db", "база.sqlite", "--xlsx", "фонд.xlsx"}, work);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Записи: 276\n");
    EXPECT_EQ(export_rows(child(work, "база.sqlite")).size(), 400u);
    EXPECT_TRUE(std::filesystem::is_regular_file(child(work, "фонд.xlsx")));

    const auto missing = test::run_program(test::command_line_program(), {"нема.iso", "--db", "друга.sqlite"}, work);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "Фајл „нема.iso“ не постоји.\n");
    EXPECT_FALSE(std::filesystem::exists(child(work, "друга.sqlite")));
}

}  // namespace
}  // namespace ledvora

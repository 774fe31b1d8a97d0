/*
 * Checks workbooks against programs other than this one, in both directions. Stored fixtures are
 * read with read_workbook and compared with expected rows and record counts. Workbooks made by
 * write_workbook are handed to a Python script that examines them with openpyxl, so a mistake
 * shared by the project's own reader and writer can still show. The second half is skipped where
 * no usable Python is found.
 */
#include "exchange/workbook_reader.hpp"
#include "exchange/workbook_writer.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace ledvora {
namespace {

// The path starts from the source directory, so the tests do not depend on the directory they are
// started in.
std::filesystem::path fixture(const char* name)
{
    return test::source_dir() / "tests" / "data" / "workbooks" / name;
}

// Columns that are not named stay empty, and a column named twice keeps the later text. An index
// must lie within the row, as operator[] is used without a check.
InventoryRow row_of(std::initializer_list<std::pair<std::size_t, std::string>> cells)
{
    InventoryRow row;
    for (const auto& [column, text] : cells) row[column] = text;
    return row;
}

// What the two inventory fixtures hold; LibreOffice keeps booleans and error values as the
// formulas TRUE(), FALSE() and #N/A.
std::deque<InventoryRow> inventory_rows(bool saved_by_libreoffice)
{
    // Values arrive as text: leading zeros are kept, formulas appear as their source after an
    // equals sign, and dates take ISO form, with a fraction of a second written as six digits. The
    // middle row holds only a space and still counts as a row.
    return {
        row_of({{0, "00042"},
                {1, "15032024"},
                {2, "Андрић, Иво"},
                {3, "=CONCATENATE(\"На \",\"Дрини\")"},
                {4, "00042"},
                {5, "42"},
                {6, "2024-03-15T00:00:00"},
                {7, saved_by_libreoffice ? "=TRUE()" : "True"},
                {8, saved_by_libreoffice ? "=#N/A" : "#N/A"},
                {9, "10:20:30"},
                {10, "12.5"},
                {11, "100000000000000000000"},
                {12, "-042"}}),
        row_of({{4, " "}}),
        row_of({{0, "7"},
                {1, "15032024"},
                {6, "2024-03-15T10:20:30.500000"},
                {7, saved_by_libreoffice ? "=FALSE()" : "False"},
                {10, "0.1"},
                {11, "=A5*2"},
                {12, "Први ред\nдруги ред"}}),
    };
}

TEST(WorkbookInterop, WorkbooksOfOtherWritersLoad)
{
    const struct {
        const char* name;
        std::deque<InventoryRow> rows;
        const char* count;
    } cases[] = {
        {"openpyxl.xlsx", inventory_rows(false), "42"},
        {"libreoffice.xlsx", inventory_rows(true), "42"},
        {"openpyxl_1904.xlsx", {row_of({{0, "1"}, {1, "15032024"}, {6, "2024-03-15T00:00:00"}, {9, "06:00:00"}})}, "3"},
        {"libreoffice_1904.xlsx",
         {row_of({{0, "1"}, {1, "15032024"}, {6, "2024-03-15T00:00:00"}, {9, "06:00:00"}})},
         "3"},
    };
    // The date in column 6 is the same for both date systems. Counted from 1904, 15 March 2024 is
    // day 43904 instead of 45366, so a reader that ignored the workbook's setting would be 1,462
    // days off.
    for (const auto& c : cases) {
        const WorkbookContent content = read_workbook(fixture(c.name));
        EXPECT_EQ(content.rows, c.rows) << c.name;
        EXPECT_EQ(content.record_count, c.count) << c.name;
    }
}

// A Python with openpyxl, where there is one.
std::optional<std::filesystem::path> python_with_openpyxl()
{
    // Only these two fixed paths are tried, not the search path, and the first one that passes the
    // probe is used.
    for (const char* candidate : {"/usr/bin/python3", "/usr/local/bin/python3"}) {
        if (!std::filesystem::exists(candidate)) continue;
        // Its answer must come back too: a Windows build run under Wine can start a Linux
        // program, but gets none of its output.
        const auto probe = test::run_program(candidate, {"-c", "import openpyxl; print('ok')"});
        if (probe.status == 0 && probe.out == "ok\n") return candidate;
    }
    return std::nullopt;
}

TEST(WorkbookInterop, OpenpyxlSeesTheLayout)
{
    const auto python = python_with_openpyxl();
    // Having no suitable Python is a skip, not a failure, so the fixture test above still counts
    // on such machines.
    if (!python) GTEST_SKIP() << "no python3 with openpyxl that this build's programs can run and read";
    const auto script = fixture("check_written_workbook.py");
    test::TempDir dir;

    const auto with_count = dir / "a.xlsx";
    // The texts =A1+1, 00042 and 1e5 look like a formula or numbers, so they come through
    // unchanged only if the writer stores them as text.
    write_workbook({InventoryRow{"1", "15032024", "=A1+1"}, InventoryRow{"00042", "", "", "", "", "", "1e5"}}, 2,
                   with_count);
    const auto checked = test::run_program(*python,
                                           {test::path_text(script), test::path_text(with_count), "2", "MFN=2"});
    // The script's verdict is its output, which must be exactly ok and a line break; the error
    // stream is shown when it is not.
    EXPECT_EQ(checked.out, "ok\n") << checked.err;

    const auto without_rows = dir / "b.xlsx";
    // The smallest workbook, with no rows and no record count, must also pass the script's check.
    write_workbook({}, std::nullopt, without_rows);
    const auto empty = test::run_program(*python, {test::path_text(script), test::path_text(without_rows), "0", ""});
    EXPECT_EQ(empty.out, "ok\n") << empty.err;
}

}  // namespace
}  // namespace ledvora

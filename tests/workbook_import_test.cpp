/*
 * Tests of moving inventory rows between an Excel workbook and the working SQLite database. The
 * import tests build a workbook in a temporary directory, load it with import_excel and look at
 * the result through a read-only connection, stored_rows or bibliographic_record_count. The export
 * tests go the other way, through excel or the built programs, and read the file back with
 * read_workbook. Failure tests check both the error and what is left on disk: no target file, or
 * the previous rows. Connections that prepare a database end with their scope, before the code
 * under test opens the same file.
 */
#include "db/schema.hpp"
#include "db/sqlite.hpp"
#include "db/working_database.hpp"
#include "db/row_json.hpp"
#include "exchange/workbook_export.hpp"
#include "exchange/workbook_import.hpp"
#include "exchange/workbook_reader.hpp"
#include "base/failure.hpp"
#include "test_support.hpp"
#include "workbook_test_support.hpp"

#include <gtest/gtest.h>

namespace ledvora {
namespace {

// The table name is joined into the SQL because a placeholder can stand for a value but not for a
// table. The result of step is not checked, as count(*) without GROUP BY gives one row even for an
// empty table.
std::int64_t count_of(Connection& connection, const std::string& table)
{
    Statement query = connection.prepare("SELECT count(*) FROM " + table);
    query.step();
    return query.column_int(0);
}

// A key with no entry gives "(missing)", which keeps it apart from a key stored with an empty
// value. The test of the missing marker depends on that difference.
std::string metadata(Connection& connection, const std::string& key)
{
    Statement query = connection.prepare("SELECT value FROM metadata WHERE key = ?1");
    query.bind_text(1, key);
    return query.step() ? std::string(query.column_text(0)) : "(missing)";
}

TEST(WorkbookImport, StoresRowsRecordsAndMetadata)
{
    test::TempDir dir;
    const auto book = dir / "књига.xlsx";
    // The first row mixes a comma, Cyrillic, quotes and a line break, which the JSON in
    // records.raw has to escape or carry through. The last row holds a lone space in its final
    // cell, which must survive untrimmed.
    const std::vector<InventoryRow> rows = {
        {"2", "15032024", "Андрић, Иво", "На Дрини ћуприја", "", "", "", "", "", "", "", "", "\"навод\"\n"},
        {},  // all empty: dropped, leaving no gap in the ids
        {"1", "", "", "", "", "", "", "", "", "", "", "", " "},
    };
    // The count of 42 differs from the two rows that get stored, so a count taken from the rows
    // instead of the workbook would fail the checks below.
    write_workbook(rows, 42, book);
    const auto db = dir / "база.sqlite";
    EXPECT_EQ(import_excel(book, db), 2);

    Connection connection(db, Connection::Mode::ReadOnly);
    EXPECT_EQ(metadata(connection, "source_format"), "Excel");
    EXPECT_EQ(metadata(connection, "bibliographic_record_count"), "42");
    // Rows from a workbook fill records and inventory only; fields stays empty.
    EXPECT_EQ(count_of(connection, "fields"), 0);
    EXPECT_EQ(count_of(connection, "records"), 2);
    EXPECT_EQ(stored_rows(db), (std::vector<InventoryRow>{rows[0], rows[2]}));

    // The join pairs a record with the inventory row of the same id, and record_id must repeat
    // that id. typeof is needed because column_text reads the same characters from a text value as
    // from a blob.
    Statement records = connection.prepare("SELECT r.id, r.raw, typeof(r.raw), i.record_id FROM records r "
                                           "JOIN inventory i ON i.id = r.id ORDER BY r.id");
    ASSERT_TRUE(records.step());
    EXPECT_EQ(records.column_int(0), 1);
    EXPECT_EQ(records.column_text(1), json_array_text(rows[0]));
    EXPECT_EQ(records.column_text(2), "blob");
    EXPECT_EQ(records.column_int(3), 1);
    ASSERT_TRUE(records.step());
    EXPECT_EQ(records.column_int(0), 2);
    // The third row given gets id 2, since the empty one took no number. Its JSON is spelled out
    // here, so a change in the output of json_array_text, such as a lost space after the commas,
    // fails this check even though the comparison for the first row would still agree with itself.
    EXPECT_EQ(records.column_text(1),
              "[\"1\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \" \"]");
    EXPECT_EQ(bibliographic_record_count(db), 42);
}

// Without a record count the metadata key is still written, with an empty value, and
// bibliographic_record_count turns that back into nullopt. A workbook with no rows is a successful
// import that returns 0.
TEST(WorkbookImport, MissingMarkerStoresAnEmptyCount)
{
    test::TempDir dir;
    write_workbook({}, std::nullopt, dir / "a.xlsx");
    EXPECT_EQ(import_excel(dir / "a.xlsx", dir / "a.sqlite"), 0);
    Connection connection(dir / "a.sqlite", Connection::Mode::ReadOnly);
    EXPECT_EQ(metadata(connection, "bibliographic_record_count"), "");
    EXPECT_EQ(bibliographic_record_count(dir / "a.sqlite"), std::nullopt);
}

// The path is ISO file, database, first workbook, second database, second workbook. Comparing both
// ends and the middle shows which leg changed something.
TEST(WorkbookImport, ExportAndImportGoRoundUnchanged)
{
    test::TempDir dir;
    const auto source_db = dir / "извор.sqlite";
    const std::int64_t records = import_iso(test::source_dir() / "examples" / "example.iso", source_db);
    const auto first = dir / "прва.xlsx";
    excel(source_db, first);

    const auto loaded_db = dir / "учитана.sqlite";
    const std::vector<InventoryRow> exported = export_rows(source_db);
    // The return value counts stored rows, so equality also shows that no exported row was dropped
    // as empty on the way in.
    EXPECT_EQ(import_excel(first, loaded_db), static_cast<std::int64_t>(exported.size()));
    EXPECT_EQ(stored_rows(loaded_db), exported);
    EXPECT_EQ(bibliographic_record_count(loaded_db), records);

    const auto second = dir / "друга.xlsx";
    excel(loaded_db, second);
    const WorkbookContent a = read_workbook(first);
    const WorkbookContent b = read_workbook(second);
    // The reader hands back a different container from export_rows, so the rows are copied into a
    // vector before comparing.
    EXPECT_EQ(std::vector<InventoryRow>(a.rows.begin(), a.rows.end()), exported);
    // The two workbooks are compared by their content as read, so their bytes may differ without
    // failing the test.
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.record_count, std::to_string(records));
    EXPECT_EQ(b.record_count, a.record_count);
}

// An existing database with one stored row, and a trigger that refuses metadata once armed.
void seed_database(const std::filesystem::path& db)
{
    // Only the schema, one metadata entry and one row are written here; the test that needs the
    // trigger adds it afterwards. The schema has to come first, as the inserts need its tables.
    Connection connection(db, Connection::Mode::ReadWriteCreate);
    replace_schema(connection);
    set_metadata(connection, "source_format", "ISO");
    ImportStatements statements(connection);
    statements.insert_record(5, "raw");
    statements.insert_inventory(5, InventoryRow{"стари"});
}

// Two kinds of failure are covered. With an unreadable workbook the database file can be compared
// byte for byte. After a rolled back import only the contents are compared, since the file itself
// was opened for writing.
TEST(WorkbookImport, FailureLeavesTheDatabaseAsItWas)
{
    test::TempDir dir;
    const auto good = dir / "good.xlsx";
    write_workbook({InventoryRow{"нови"}}, 1, good);
    const auto bad = dir / "bad.xlsx";
    test::write_file(bad, "није свеска");

    // A workbook that fails never opens the database.
    EXPECT_THROW(import_excel(bad, dir / "new.sqlite"), Failure);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.sqlite"));
    const auto db = dir / "old.sqlite";
    seed_database(db);
    const std::string before = test::read_file(db);
    EXPECT_THROW(import_excel(bad, db), Failure);
    EXPECT_EQ(test::read_file(db), before);

    // A database failure after the tables were replaced rolls the replacement back too.
    {
        // The trigger is stored in the database file, so it also fires on the connection that
        // import_excel opens for itself. Its WHEN clause lets other metadata keys through, so the
        // import gets as far as the record count before it is stopped.
        Connection connection(db, Connection::Mode::ReadWriteCreate);
        connection.execute(
            "CREATE TRIGGER refuse BEFORE INSERT ON metadata WHEN NEW.key = 'bibliographic_record_count' "
            "BEGIN SELECT RAISE(ABORT, 'одбијено'); END");
    }
    // The user is told that the database refused the write; the text raised by the trigger does
    // not appear in the message.
    EXPECT_EQ(test::user_text([&] { import_excel(good, db); }),
              "Није могуће уписати радну базу „" + test::path_text(db) + "“: радна база је одбила упис.");
    EXPECT_EQ(stored_rows(db), std::vector<InventoryRow>{InventoryRow{"стари"}});
    // The value is back to ISO instead of Excel, so metadata written during the failed import was
    // undone together with the rows.
    Connection connection(db, Connection::Mode::ReadOnly);
    EXPECT_EQ(metadata(connection, "source_format"), "ISO");
}

TEST(WorkbookImport, ASmallFileWhoseCellsRepeatAHugeTextIsRefusedEarly)
{
    // One 16,000-letter shared text in all thirteen cells of 100 rows: a file of a few
    // kilobytes that would store 20 MB. It is refused before it is all stored, naming the file,
    // and the previous database stays.
    test::TempDir dir;
    // 100 rows of 13 cells with 16,000 letters make 20,800,000 letters, over the 16 MB named in
    // the message. One text alone stays below the 32,767 characters allowed in a cell, so only the
    // total can cause the refusal.
    std::string rows;
    // Row 1 is the header, so the data takes rows 2 to 101. The cells run from A to M and point at
    // shared string 0.
    for (int r = 2; r <= 101; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\">";
        for (char c = 'A'; c < 'A' + 13; ++c) rows += "<c r=\"" + std::string(1, c) + n + "\" t=\"s\"><v>0</v></c>";
        rows += "</row>";
    }
    test::PackageOptions options;
    options.sheet_data = test::header_row() + rows;
    options.shared_strings = "<si><t>" + std::string(16000, 'x') + "</t></si>";
    const auto workbook = dir / "мали.xlsx";
    test::write_zip(workbook, test::workbook_package(options));
    // This guards the premise of the test: the file on disk must stay under 16,384 bytes.
    ASSERT_LT(std::filesystem::file_size(workbook), 16u << 10);

    EXPECT_THROW(import_excel(workbook, dir / "нова.sqlite"), Failure);
    EXPECT_FALSE(std::filesystem::exists(dir / "нова.sqlite"));
    const auto db = dir / "w.sqlite";
    seed_database(db);
    EXPECT_EQ(test::user_text([&] { import_excel(workbook, db); }),
              "Excel фајл „" + test::path_text(workbook) +
                  "“ није учитан: његове ћелије заједно имају више од 16 MB текста, далеко више него што има било "
                  "који каталог.");
    EXPECT_EQ(stored_rows(db), std::vector<InventoryRow>{InventoryRow{"стари"}});

    // The same rows with a short text load.
    options.shared_strings = "<si><t>кратко</t></si>";
    // options still holds the same sheet data, so only the text changes: 1,300 cells of six
    // letters come to 7,800 letters.
    test::write_zip(workbook, test::workbook_package(options));
    EXPECT_EQ(import_excel(workbook, db), 100);
}

TEST(WorkbookExport, DatabaseFailuresComeBeforeTheTargetIsWritten)
{
    test::TempDir dir;
    const auto empty_db = dir / "празна.sqlite";
    {
        // Opening and closing a new database leaves one without the program's tables, which excel
        // must tell apart from a working database.
        Connection create(empty_db, Connection::Mode::ReadWriteCreate);
    }
    EXPECT_TRUE(test::contains(test::user_text([&] { excel(empty_db, dir / "a.xlsx"); }),
                               "фајл није радна база овог програма"));
    // A missing source is reported as FileNotFound. Both calls aim at the same target, so the
    // single check after them covers both failures.
    EXPECT_THROW(excel(dir / "нема.sqlite", dir / "a.xlsx"), FileNotFound);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.xlsx"));
}

TEST(WorkbookExport, MoreRowsThanASheetHoldsAreRefusedBeforeTheTargetIsWritten)
{
    test::TempDir dir;
    const auto db = dir / "a.sqlite";
    // Three stored rows whose cells hold 1,048,576 inventory numbers, one row each in the sheet.
    store_workbook_rows(db, [](const std::function<void(const InventoryRow&)>& store) {
        for (int part = 0; part < 3; ++part) {
            InventoryRow row;
            // 350,000 + 350,000 + 348,576 is 1,048,576, one more than the 1,048,575 data rows left
            // in a sheet once the header has taken the first.
            const int count = part < 2 ? 350000 : 348576;
            // The numbers are distinct, from 0-0 to 2-348575, so merging duplicates could not
            // bring the total under the limit.
            for (int i = 0; i < count; ++i) row[BROJ] += std::to_string(part) + "-" + std::to_string(i) + ";";
            store(row);
        }
        return std::string("3");
    });
    EXPECT_EQ(test::user_text([&] { excel(db, dir / "a.xlsx"); }),
              "Није могуће уписати Excel фајл „" + test::path_text(dir / "a.xlsx") +
                  "“: редова има 1.048.576, а у један лист стаје највише 1.048.575 редова са подацима.");
    EXPECT_FALSE(std::filesystem::exists(dir / "a.xlsx"));
}

// One run of the program both imports the ISO file and writes the workbook. The database named
// with --db remains afterwards, which lets the test compare the workbook with export_rows.
TEST(WorkbookExport, CommandLineWritesTheWorkbook)
{
    test::TempDir dir;
    const auto db = dir / "a.sqlite";
    const auto book = dir / "књига.xlsx";
    const auto result = test::run_program(test::command_line_program(),
                                          {test::path_text(test::source_dir() / "examples" / "example.iso"), "--db",
                                           test::path_text(db), "--xlsx", test::path_text(book)});
    EXPECT_EQ(result.status, 0) << result.err;
    const WorkbookContent content = read_workbook(book);
    const std::vector<InventoryRow> exported = export_rows(db);
    EXPECT_EQ(std::vector<InventoryRow>(content.rows.begin(), content.rows.end()), exported);
    EXPECT_EQ(content.record_count, "276");
}

TEST(WorkbookImport, DeveloperToolCommands)
{
    test::TempDir dir;
    const auto source_db = dir / "a.sqlite";
    import_iso(test::source_dir() / "examples" / "example.iso", source_db);
    const auto book = dir / "a.xlsx";
    const auto tool = test::built_program("ledvora-devtool");
    const auto written = test::run_program(tool, {"excel", test::path_text(source_db), test::path_text(book)});
    EXPECT_EQ(written.status, 0) << written.err;
    const auto loaded = test::run_program(tool,
                                          {"import-excel", test::path_text(book), test::path_text(dir / "b.sqlite")});
    EXPECT_EQ(loaded.status, 0) << loaded.err;
    // The tool prints the number of imported rows and a line break on standard output, and nothing
    // else.
    EXPECT_EQ(loaded.out, std::to_string(export_rows(source_db).size()) + "\n");

    // A SQLite file stands in the place of the workbook, so the tool must exit with 1 and explain
    // itself on the error stream.
    const auto failed =
        test::run_program(tool, {"import-excel", test::path_text(source_db), test::path_text(dir / "c.sqlite")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("није Excel радна свеска"), std::string::npos) << failed.err;
}

}  // namespace
}  // namespace ledvora

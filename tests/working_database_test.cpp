/*
 * Takes the working database from import to reading: generated records are written as ISO or MST
 * files, imported into an SQLite file and checked with plain SQL and with the database's own
 * reading functions. The fixture gives each test a folder with one ISO path and one database path,
 * so a second import in a test lands on the result of the first. That shows what an import
 * replaces, what a failed one leaves alone and when the identity of a load changes. The
 * field_parts test works on text alone and needs no database.
 */
#include "db/catalogue_metadata.hpp"
#include "db/schema.hpp"
#include "db/sqlite.hpp"
#include "db/stored_record.hpp"
#include "db/working_database.hpp"
#include "generator/catalogue_writers.hpp"
#include "base/failure.hpp"
#include "test_support.hpp"

#include <algorithm>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace ledvora {
namespace {

using generator::GeneratedRecord;
using Lines = std::vector<std::string>;

// A record from tag/UTF-8 text pairs, encoded in the legacy code page.
GeneratedRecord record(std::initializer_list<std::pair<std::uint16_t, std::string>> fields)
{
    // Fields keep the order given, and a tag may come more than once, as 996 does for several
    // copies.
    const generator::LegacyEncoder encode;
    GeneratedRecord result;
    for (const auto& [tag, text] : fields) result.fields.emplace_back(tag, encode(text));
    return result;
}

// The records follow each other with nothing between or after them. Tests that need a damaged file
// add a "\n" to these bytes, which is enough to make the import fail.
std::string iso_bytes(const std::vector<GeneratedRecord>& records)
{
    std::string bytes;
    for (const auto& r : records) bytes += generator::iso_record_bytes(r);
    return bytes;
}

// Each result row of a query, its columns as text joined by "|".
Lines query(const std::filesystem::path& db, const std::string& sql)
{
    // The connection lives only for this call, so none from here is open when a test imports
    // again.
    Connection connection(db, Connection::Mode::ReadOnly);
    Statement statement = connection.prepare(sql);
    Lines lines;
    while (statement.step()) {
        std::string line;
        for (int i = 0; i < statement.column_count(); ++i) {
            if (i > 0) line += '|';
            line += statement.column_text(i);
        }
        lines.push_back(line);
    }
    return lines;
}

// Keeps the order of `rows`, so comparing the result checks the sorting as well as the numbers.
Lines broj_of(const std::vector<InventoryRow>& rows)
{
    Lines numbers;
    for (const auto& row : rows) numbers.push_back(row[BROJ]);
    return numbers;
}

class WorkingDatabase : public ::testing::Test {
protected:
    // Overwrites the source file and imports it into the same database, so calling it again tests
    // an import over existing content. Returns the number of records kept, not of those in the
    // file.
    std::int64_t import(const std::vector<GeneratedRecord>& records)
    {
        test::write_file(iso, iso_bytes(records));
        return import_iso(iso, db);
    }
    // Has to be declared before the two paths: members are initialised in this order, and both
    // paths are built from it.
    test::TempDir dir;
    std::filesystem::path iso = dir / "извоз.iso";
    std::filesystem::path db = dir / "радна.sqlite";
};

TEST_F(WorkingDatabase, IsoImportKeepsMonographicRecordsFieldsAndCopies)
{
    // The ids are places in the file. The second record is a serial and is left out, but still
    // uses up its number, so the third keeps id 3. That one has no 001 field and counts as
    // monographic all the same.
    const auto count = import({
        record({{1, "^cm"},
                {200, "^aНа Дрини ћуприја^eроман"},
                {700, "^aАНДРИЋ^bИво"},
                {996, "^f2^31000"},
                {996, "^f1"},
                {996, "^aX^aY^aZ"}}),
        record({{1, "^cs"}, {996, "^f9"}}),
        record({{200, "^aБез примерака"}}),
    });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(query(db, "SELECT id FROM records ORDER BY id"), (Lines{"1", "3"}));
    // Occurrences are counted per tag: the three 996 fields get 1, 2 and 3, in file order.
    EXPECT_EQ(query(db, "SELECT record_id, tag, occurrence, decoded FROM fields WHERE record_id = 1"),
              (Lines{"1|001|1|^cm", "1|200|1|^aНа Дрини ћуприја^eроман", "1|700|1|^aАНДРИЋ^bИво", "1|996|1|^f2^31000",
                     "1|996|2|^f1", "1|996|3|^aX^aY^aZ"}));
    // The raw bytes stay in the legacy code page with one byte for each letter: 18 for ^a and the
    // title, 7 for ^e and "роман". As UTF-8 the same field would take 44.
    EXPECT_EQ(query(db, "SELECT typeof(raw), length(raw) FROM fields WHERE record_id = 1 AND tag = '200'"),
              (Lines{"blob|25"}));
    // Each 996 field gives a row, even the one without ^f, whose number stays empty. The price
    // 1000 stands only in the first 996 but appears in all three rows of the record. Record 3 has
    // no 996 and still gets one row.
    EXPECT_EQ(query(db, "SELECT id, record_id, \"Инвентарни број\", \"Аутор\", \"Наслов\", \"Цена\" FROM inventory"),
              (Lines{"1|1|2|Андрић Иво|На Дрини ћуприја : роман|1000", "2|1|1|Андрић Иво|На Дрини ћуприја : роман|1000",
                     "3|1||Андрић Иво|На Дрини ћуприја : роман|1000", "4|3|||Без примерака|"}));
    // load_id is left out because it differs with each import.
    EXPECT_EQ(query(db, "SELECT key, value FROM metadata WHERE key <> 'load_id'"), (Lines{"source_format|ISO"}));
    EXPECT_EQ(query(db, "SELECT typeof(raw) FROM records WHERE id = 3"), (Lines{"blob"}));
    EXPECT_EQ(bibliographic_record_count(db), 2);
}

TEST_F(WorkingDatabase, NoMonographicRecordLeavesEmptyTables)
{
    // The first file holds only a serial, the second no bytes at all. Neither is an error: the
    // import returns 0 and still leaves the tables and the source format behind.
    EXPECT_EQ(import({record({{1, "^cs"}})}), 0);
    EXPECT_EQ(import({}), 0);
    EXPECT_EQ(query(db, "SELECT (SELECT count(*) FROM records) + (SELECT count(*) FROM fields) + "
                        "(SELECT count(*) FROM inventory)"),
              (Lines{"0"}));
    EXPECT_EQ(query(db, "SELECT value FROM metadata WHERE key = 'source_format'"), (Lines{"ISO"}));
    EXPECT_TRUE(rows(db).empty());
}

TEST_F(WorkingDatabase, MstImportKeepsMfnsAsIds)
{
    const auto mst = dir / "BAZA.MST";
    {
        // The inner scope ends the writer before the import opens its files.
        generator::MstWriter writer(mst, dir / "baza.XRF");
        writer.write(record({{200, "^aПрви"}, {996, "^f1"}}));
        writer.skip_mfn();
        writer.write(record({{200, "^aОбрисан"}}), 0, -1);
        writer.write(record({{1, "s"}, {200, "^aСерија"}}));
        writer.write(record({{200, "^aПети"}, {996, "^f5"}}), 0, 1, 1024);
        writer.close();
    }
    // No XRF path is passed, and the file beside the MST differs from it in letter case. MFN 2 was
    // skipped, 3 was written with -1 and 4 is a serial, so two records are kept. Their ids do not
    // close up: the last one is still 5.
    EXPECT_EQ(import_mst(mst, db, std::nullopt), 2);
    EXPECT_EQ(query(db, "SELECT id FROM records"), (Lines{"1", "5"}));
    EXPECT_EQ(query(db, "SELECT value FROM metadata WHERE key <> 'load_id'"), (Lines{"MST"}));
}

TEST_F(WorkingDatabase, RowsOrderByInventoryNumberAndExportSplitsCells)
{
    import({
        record({{200, "^aA"},
                { 996,
                  "^f5" }}),
        record({{200, "^aB"},
                {996, "^f10"},
                { 996,
                  "^f9" }}),
        record({{200, "^aC"},
                { 996,
                  "^o010203" }}),
        record({{200, "^aD"},
                { 996,
                  "^f3; 5" }}),
        record({{200, "^aE"},
                { 996,
                  "^f12%4" }}),
        record({{200, "^aF"},
                { 996,
                  "^f;;" }}),
    });
    // The order is by number and not by text, so 9 comes before 10. A cell with several numbers
    // stands by its first: "3; 5" as 3, "12%4" as 12. Cells without a number come last, with ";;"
    // ahead of the empty one although its record is later.
    const auto stored = rows(db);
    EXPECT_EQ(broj_of(stored), (Lines{"3; 5", "5", "9", "10", "12%4", ";;", ""}));
    EXPECT_EQ(stored[1][NASLOV], "A");
    // Splitting turns the seven rows into nine, which are then sorted again: "3; 5" gives 3 and 5,
    // "12%4" gives 12 and 4. The 4 therefore moves up between 3 and 5, away from its 12.
    const auto exported = export_rows(db);
    EXPECT_EQ(broj_of(exported), (Lines{"3", "4", "5", "5", "9", "10", "12", "", ""}));
    // Equal numbers come by the key of the cell they came from: the 5 of "3; 5" first.
    EXPECT_EQ(exported[2][NASLOV], "D");
    EXPECT_EQ(exported[3][NASLOV], "A");
    EXPECT_EQ(exported[1][NASLOV], "E");
    EXPECT_EQ(exported[6][NASLOV], "E");
    // A cell without any number gives one row with an empty number; empties keep row order.
    EXPECT_EQ(exported[7][NASLOV], "F");
    EXPECT_EQ(exported[8][NASLOV], "C");
    EXPECT_EQ(exported[8][DATUM], "010203");

    // Each row keeps its record through both sorts and the expansion.
    const ExportedRows with_records = export_rows_with_records(db);
    EXPECT_EQ(with_records.rows, exported);
    // The split cells repeat their record: 3 and the first 5 belong to record 4, while 4 and 12
    // belong to record 5.
    EXPECT_EQ(with_records.record_ids, (std::vector<std::int64_t>{4, 5, 4, 1, 2, 2, 5, 6, 3}));
}

TEST_F(WorkingDatabase, DisplayedRowsKeepTheirRecordAndTheRecordReadsBackInTagOrder)
{
    import({
        record({{200, "^aA"},
                { 996,
                  "^f5" }}),
        record(
            {{ 1,
               "^cs" }}),
        record({{996, "^f10"},
                {996, "^f2"},
                {700, "^aАНДРИЋ^bИво"},
                {10, "86-"},
                { 200,
                  "^aБ" }}),
    });
    // record_ids runs parallel to the rows: entry i is the record of row i. Record 3 has the
    // copies 10 and 2, so it appears twice, with record 1 between.
    const DisplayedRows displayed = displayed_rows(db);
    std::vector<InventoryRow> lines;
    for (std::size_t i = 0; i < displayed.rows.size(); ++i) lines.push_back(displayed.rows.row(i));
    EXPECT_EQ(broj_of(lines), (Lines{"2", "5", "10"}));
    EXPECT_EQ(displayed.record_ids, (std::vector<std::int64_t>{3, 1, 3}));
    EXPECT_EQ(lines, rows(db));

    // Fields come by tag and not in the order of the file, and tag 10 is stored with three digits
    // as "010". Within a tag the file's order holds, so ^f10 stays before ^f2 although the rows
    // above put 2 first.
    const StoredRecord stored = stored_record(db, 3);
    EXPECT_EQ(stored.id, 3);
    EXPECT_EQ(stored.source_format, "ISO");
    Lines fields;
    for (const StoredField& field : stored.fields) {
        fields.push_back(field.tag + "|" + std::to_string(field.occurrence) + "|" + field.decoded);
    }
    EXPECT_EQ(fields, (Lines{"010|1|86-", "200|1|^aБ", "700|1|^aАНДРИЋ^bИво", "996|1|^f10", "996|2|^f2"}));
    EXPECT_EQ(test::user_text([&] { stored_record(db, 2); }),
              "Запис 2 није у радној бази „" + test::path_text(db) + "“.")
        << "not monographic: not stored";
}

TEST_F(WorkingDatabase, TheFirstDisplayedRowsAreTheBeginningOfAllOfThemWhateverTheirCount)
{
    // Numbers of one key written apart ("7", "07"; "A7", "a7") keep the order they were stored in.
    // clang-format off
    import({
        record({{200, "^aA"}, {996, "^f07"}, {996, "^fA7"}}),
        record({{200, "^aB"}, {996, "^f7"}, {996, "^f2"}}),
        record({{200, "^aC"}, {996, "^fa7"}}),
        record({{200, "^aD"}, {996, "^f"}, {996, "^f10"}}),
    });
    // clang-format on
    const DisplayedRows all = displayed_rows(db);
    ASSERT_EQ(all.rows.size(), 7u);
    // Runs from no rows to one more than there are. The cut therefore falls once at each place,
    // also between rows with equal keys, where a partial sort that broke ties differently from the
    // full one would show.
    for (std::size_t count = 0; count <= all.rows.size() + 1; ++count) {
        const DisplayedRows first = first_displayed_rows(db, count);
        // Asking for more rows than exist gives all of them and is no error.
        const std::size_t expected = std::min(count, all.rows.size());
        ASSERT_EQ(first.rows.size(), expected) << count;
        ASSERT_EQ(first.record_ids.size(), expected) << count;
        for (std::size_t i = 0; i < expected; ++i) {
            EXPECT_EQ(first.rows.row(i), all.rows.row(i)) << count << " rows, row " << i;
            EXPECT_EQ(first.record_ids[i], all.record_ids[i]) << count << " rows, row " << i;
        }
    }
}

// A kept catalogue is read by two threads at once; on Windows their shared locks can meet.
TEST_F(WorkingDatabase, ReadersOnSeveralThreadsAtOnceAllRead)
{
    import({record({{200, "^aA"}, { 996, "^f1" }}), record({{200, "^aB"}, { 996, "^f2" }})});
    // Atomic because the four threads add to it at the same time.
    std::atomic<int> failures{0};
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 4; ++reader) {
        readers.emplace_back([&] {
            for (int read = 0; read < 40; ++read) {
                // An exception that left the thread's function would end the whole program, so it
                // is counted here instead.
                try {
                    // Each of the 160 rounds reads the first row, all rows and the identity, and
                    // counts as one failure if any of them is wrong.
                    if (first_displayed_rows(db, 1).rows.size() != 1 || displayed_rows(db).rows.size() != 2 ||
                        !load_identity(db)) {
                        ++failures;
                    }
                } catch (const std::exception&) {
                    ++failures;
                }
            }
        });
    }
    // All threads have to end before the count is read and before the fixture takes the folder
    // away.
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(failures, 0);
}

TEST(FieldParts, TextBeforeTheFirstSubfieldAndEachSubfieldStandApart)
{
    using Parts = std::vector<FieldPart>;
    // Text before the first ^ gets an empty code, and a subfield without text is kept. The code is
    // one character and not one byte, as the two-byte "ђ" shows. An empty field and a lone ^ each
    // give one empty part, so the list is not empty in any of these cases.
    const std::pair<std::string_view, Parts> cases[] = {
        {"^aНа Дрини^eроман", {{"a", "На Дрини"}, {"e", "роман"}}},
        {"86-7^aX", {{"", "86-7"}, {"a", "X"}}},
        {"без потпоља", {{"", "без потпоља"}}},
        {"^a^b", {{"a", ""}, {"b", ""}}},
        {"^", {{"", ""}}},
        {"^ђвредност", {{"ђ", "вредност"}}},
        {"", {{"", ""}}},
    };
    for (const auto& [decoded, parts] : cases) EXPECT_EQ(field_parts(decoded), parts) << decoded;
}

TEST_F(WorkingDatabase, RecordCountFollowsTheSourceFormat)
{
    import({record({{ 200, "^aA" }}), record({{ 200, "^aB" }})});
    EXPECT_EQ(bibliographic_record_count(db), 2);
    // Makes the database look like one filled from a workbook. The old count is deleted first, so
    // nullopt leaves the key missing, which is a different case from an empty value. The
    // connection closes with the lambda, before the count is read.
    const auto set_excel = [&](const std::optional<std::string>& count) {
        Connection connection(db, Connection::Mode::ReadWriteCreate);
        set_metadata(connection, "source_format", "Excel");
        connection.execute("DELETE FROM metadata WHERE key = 'bibliographic_record_count'");
        if (count) set_metadata(connection, "bibliographic_record_count", *count);
    };
    // Only digits that fit into 64 bits count, with leading zeros allowed: "0042" gives 42. Empty
    // or missing values, letters, blanks, a sign and a number too large all give no count, and
    // none of them is an error.
    const std::pair<std::optional<std::string>, std::optional<std::int64_t>> cases[] = {
        {"12", 12},
        {"0042", 42},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
        {"-1", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [stored, expected] : cases) {
        set_excel(stored);
        EXPECT_EQ(bibliographic_record_count(db), expected) << stored.value_or("(missing)");
    }
    // An ISO import over it counts records again, whatever the old key holds.
    set_excel("12");
    import({record({{ 200, "^aC" }})});
    EXPECT_EQ(bibliographic_record_count(db), 1);
    // A file without a metadata table counts its records.
    Connection(db, Connection::Mode::ReadWriteCreate).execute("DROP TABLE metadata");
    EXPECT_EQ(bibliographic_record_count(db), 1);
}

TEST_F(WorkingDatabase, AFailedImportLeavesThePreviousContent)
{
    import({record({{200, "^aСтари"}, { 996, "^f1" }})});
    const Lines before = query(db, "SELECT * FROM inventory");

    // A good record comes first and only the byte after it is wrong. An import that stored records
    // as it read them, without undoing that on failure, would leave "Нови" behind.
    test::write_file(iso, iso_bytes({record({{200, "^aНови"}})}) + "\n");
    EXPECT_THROW(import_iso(iso, db), Failure);
    // A source that does not exist fails with a type of its own, for ISO as well as for MST, and
    // leaves the database alone too.
    EXPECT_THROW(import_iso(dir / "нема.iso", db), FileNotFound);
    EXPECT_THROW(import_mst(dir / "нема.mst", db, dir / "нема.xrf"), FileNotFound);
    EXPECT_EQ(query(db, "SELECT * FROM inventory"), before);
    EXPECT_EQ(query(db, "SELECT value FROM metadata WHERE key <> 'load_id'"), (Lines{"ISO"}));

    // Importing again replaces everything.
    import({record({{ 200, "^aНови" }})});
    EXPECT_EQ(query(db, "SELECT \"Наслов\" FROM inventory"), (Lines{"Нови"}));
}

TEST_F(WorkingDatabase, EveryImportGivesItsContentANewIdentityAndForgetsTheLoadBefore)
{
    import({record({{200, "^aПрви"}, { 996, "^f1" }}), record({{200, "^aДруги"}, {996, "^f2"}, { 996, "^f3" }})});
    // The identity is 32 lower-case hexadecimal digits.
    const std::optional<std::string> first = load_identity(db);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), 32u);
    EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos) << *first;

    // The window's record of its load: a new identity again, the source, the time, the rows.
    const std::string recorded =
        record_load(db, {"/библиотека/каталог.mst", "/библиотека/каталог.xrf", "2026-12-03T14:05:09Z"});
    EXPECT_NE(recorded, *first);
    // The identity returned is the one now stored, so a caller can keep it and compare later.
    EXPECT_EQ(load_identity(db), recorded);
    CatalogueFacts facts = catalogue_facts(db);
    EXPECT_EQ(facts.source_format, "ISO");
    EXPECT_EQ(facts.load_id, recorded);
    EXPECT_EQ(facts.source_path, "/библиотека/каталог.mst");
    EXPECT_EQ(facts.xrf_path, "/библиотека/каталог.xrf");
    EXPECT_EQ(facts.loaded_at, "2026-12-03T14:05:09Z");
    // One copy in the first record and two in the second.
    EXPECT_EQ(facts.rows, 3);

    // A failed import leaves content and identity as they were.
    test::write_file(iso, iso_bytes({record({{200, "^aНови"}})}) + "\n");
    EXPECT_THROW(import_iso(iso, db), Failure);
    EXPECT_EQ(load_identity(db), recorded);

    // Another import into the same file (the command line's, in place) is another content:
    // what the window recorded of its load no longer holds.
    import({record({{200, "^aТрећи"}, { 996, "^f4" }})});
    facts = catalogue_facts(db);
    // Tests for a value first, since reading an empty optional would be undefined.
    EXPECT_TRUE(facts.load_id && *facts.load_id != recorded);
    EXPECT_EQ(facts.source_path, std::nullopt);
    EXPECT_EQ(facts.xrf_path, std::nullopt);
    EXPECT_EQ(facts.loaded_at, std::nullopt);
    EXPECT_EQ(facts.rows, 1) << "counted, as the load recorded none";
    const std::string third = *facts.load_id;
    // The source passes rows on by calling `store`, here once with an empty row, and returns a
    // text when it is done. As with the ISO import, the new content gets a new identity.
    store_workbook_rows(db, [](const std::function<void(const InventoryRow&)>& store) {
        store(InventoryRow{});
        return std::string("7");
    });
    EXPECT_NE(load_identity(db), third) << "a workbook's import too";
}

TEST_F(WorkingDatabase, FactsOfAFileThatIsNoWorkingDatabaseFailNamingIt)
{
    // The beginning of SQLite's own header, but far too short to be a database.
    test::write_file(db, "SQLite format 3");
    EXPECT_NE(test::user_text([&] { catalogue_facts(db); }).find(test::path_text(db)), std::string::npos);
    // Otherwise the next connection would open the text file instead of creating a new database.
    std::filesystem::remove(db);
    Connection(db, Connection::Mode::ReadWriteCreate)
        .execute("CREATE TABLE metadata (key TEXT PRIMARY KEY, value TEXT)");
    // An empty metadata table means that there is no identity, which is not a failure, while
    // catalogue_facts needs more than that table.
    EXPECT_EQ(load_identity(db), std::nullopt);
    EXPECT_NE(test::user_text([&] { catalogue_facts(db); }), "(no failure)") << "no table of rows";
    {
        // The scope closes the connection before catalogue_facts opens the file.
        Connection connection(db, Connection::Mode::Existing);
        set_metadata(connection, INVENTORY_ROWS_KEY, "12");
    }
    EXPECT_NE(test::user_text([&] { catalogue_facts(db); }), "(no failure)") << "a count alone is no table of rows";
}

TEST_F(WorkingDatabase, DatabaseErrorsGiveSerbianCauses)
{
    // Long enough for a database page, but without SQLite's header.
    test::write_file(db, std::string(4096, 'x'));
    test::write_file(iso, iso_bytes({record({{200, "^aA"}})}));
    // The database's cause in Serbian, after the sentence naming the file.
    EXPECT_EQ(test::user_text([&] { import_iso(iso, db); }),
              "Није могуће уписати радну базу „" + test::path_text(db) + "“: фајл није база података.");
    // The failed import has not replaced or cut the foreign file.
    EXPECT_EQ(test::read_file(db), std::string(4096, 'x'));
    const auto missing = dir / "нема.sqlite";
    EXPECT_EQ(test::user_text([&] { rows(missing); }), "Радна база „" + test::path_text(missing) + "“ не постоји.");
    // Reading must not leave an empty database behind where there was none.
    EXPECT_FALSE(std::filesystem::exists(missing));
    const auto empty = dir / "празна.sqlite";
    // A genuine SQLite file without the expected tables, so opening works and only the query
    // fails. That gives a different cause from the file of x's above.
    Connection(empty, Connection::Mode::ReadWriteCreate).execute("CREATE TABLE x (y)");
    EXPECT_EQ(test::user_text([&] { rows(empty); }),
              "Није могуће прочитати радну базу „" + test::path_text(empty) +
                  "“: фајл није радна база овог програма или је њен садржај измењен.");
    // A folder where the database should be: the system's cause, not SQLite's.
    const auto folder = dir / "фасцикла.sqlite";
    std::filesystem::create_directory(folder);
    EXPECT_EQ(test::user_text([&] { import_iso(iso, folder); }),
              "Није могуће уписати радну базу „" + test::path_text(folder) + "“: на том месту је фасцикла.");
}

}  // namespace
}  // namespace ledvora

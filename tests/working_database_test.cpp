#include "db/schema.hpp"
#include "db/sqlite.hpp"
#include "db/stored_record.hpp"
#include "db/working_database.hpp"
#include "generator/catalogue_writers.hpp"
#include "base/failure.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace ledvora {
namespace {

using generator::GeneratedRecord;
using Lines = std::vector<std::string>;

// A record from tag/UTF-8 text pairs, encoded in the legacy code page.
GeneratedRecord record(std::initializer_list<std::pair<std::uint16_t, std::string>> fields)
{
    const generator::LegacyEncoder encode;
    GeneratedRecord result;
    for (const auto& [tag, text] : fields) result.fields.emplace_back(tag, encode(text));
    return result;
}

std::string iso_bytes(const std::vector<GeneratedRecord>& records)
{
    std::string bytes;
    for (const auto& r : records) bytes += generator::iso_record_bytes(r);
    return bytes;
}

// Each result row of a query, its columns as text joined by "|".
Lines query(const std::filesystem::path& db, const std::string& sql)
{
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

Lines broj_of(const std::vector<InventoryRow>& rows)
{
    Lines numbers;
    for (const auto& row : rows) numbers.push_back(row[BROJ]);
    return numbers;
}

class WorkingDatabase : public ::testing::Test {
protected:
    std::int64_t import(const std::vector<GeneratedRecord>& records)
    {
        test::write_file(iso, iso_bytes(records));
        return import_iso(iso, db);
    }
    test::TempDir dir;
    std::filesystem::path iso = dir / "извоз.iso";
    std::filesystem::path db = dir / "радна.sqlite";
};

TEST_F(WorkingDatabase, IsoImportKeepsMonographicRecordsFieldsAndCopies)
{
    const auto count = import({
        record({{1, "^cm"}, {200, "^aНа Дрини ћуприја^eроман"}, {700, "^aАНДРИЋ^bИво"},
                {996, "^f2^31000"}, {996, "^f1"}, {996, "^aX^aY^aZ"}}),
        record({{1, "^cs"}, {996, "^f9"}}),
        record({{200, "^aБез примерака"}}),
    });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(query(db, "SELECT id FROM records ORDER BY id"), (Lines{"1", "3"}));
    EXPECT_EQ(query(db, "SELECT record_id, tag, occurrence, decoded FROM fields WHERE record_id = 1"),
              (Lines{"1|001|1|^cm", "1|200|1|^aНа Дрини ћуприја^eроман", "1|700|1|^aАНДРИЋ^bИво", "1|996|1|^f2^31000",
                     "1|996|2|^f1", "1|996|3|^aX^aY^aZ"}));
    EXPECT_EQ(query(db, "SELECT typeof(raw), length(raw) FROM fields WHERE record_id = 1 AND tag = '200'"),
              (Lines{"blob|25"}));
    EXPECT_EQ(query(db, "SELECT id, record_id, \"Инвентарни број\", \"Аутор\", \"Наслов\", \"Цена\" FROM inventory"),
              (Lines{"1|1|2|Андрић Иво|На Дрини ћуприја : роман|1000", "2|1|1|Андрић Иво|На Дрини ћуприја : роман|1000",
                     "3|1||Андрић Иво|На Дрини ћуприја : роман|1000", "4|3|||Без примерака|"}));
    EXPECT_EQ(query(db, "SELECT key, value FROM metadata"), (Lines{"source_format|ISO"}));
    EXPECT_EQ(query(db, "SELECT typeof(raw) FROM records WHERE id = 3"), (Lines{"blob"}));
    EXPECT_EQ(bibliographic_record_count(db), 2);
}

TEST_F(WorkingDatabase, NoMonographicRecordLeavesEmptyTables)
{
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
        generator::MstWriter writer(mst, dir / "baza.XRF");
        writer.write(record({{200, "^aПрви"}, {996, "^f1"}}));
        writer.skip_mfn();
        writer.write(record({{200, "^aОбрисан"}}), 0, -1);
        writer.write(record({{1, "s"}, {200, "^aСерија"}}));
        writer.write(record({{200, "^aПети"}, {996, "^f5"}}), 0, 1, 1024);
        writer.close();
    }
    EXPECT_EQ(import_mst(mst, db, std::nullopt), 2);
    EXPECT_EQ(query(db, "SELECT id FROM records"), (Lines{"1", "5"}));
    EXPECT_EQ(query(db, "SELECT value FROM metadata"), (Lines{"MST"}));
}

TEST_F(WorkingDatabase, RowsOrderByInventoryNumberAndExportSplitsCells)
{
    import({
        record({{200, "^aA"}, {996, "^f5"}}),
        record({{200, "^aB"}, {996, "^f10"}, {996, "^f9"}}),
        record({{200, "^aC"}, {996, "^o010203"}}),
        record({{200, "^aD"}, {996, "^f3; 5"}}),
        record({{200, "^aE"}, {996, "^f12%4"}}),
        record({{200, "^aF"}, {996, "^f;;"}}),
    });
    const auto stored = rows(db);
    EXPECT_EQ(broj_of(stored), (Lines{"3; 5", "5", "9", "10", "12%4", ";;", ""}));
    EXPECT_EQ(stored[1][NASLOV], "A");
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
}

TEST_F(WorkingDatabase, DisplayedRowsKeepTheirRecordAndTheRecordReadsBackInTagOrder)
{
    import({
        record({{200, "^aA"}, {996, "^f5"}}),
        record({{1, "^cs"}}),
        record({{996, "^f10"}, {996, "^f2"}, {700, "^aАНДРИЋ^bИво"}, {10, "86-"}, {200, "^aБ"}}),
    });
    const DisplayedRows displayed = displayed_rows(db);
    std::vector<InventoryRow> lines;
    for (std::size_t i = 0; i < displayed.rows.size(); ++i) lines.push_back(displayed.rows.row(i));
    EXPECT_EQ(broj_of(lines), (Lines{"2", "5", "10"}));
    EXPECT_EQ(displayed.record_ids, (std::vector<std::int64_t>{3, 1, 3}));
    EXPECT_EQ(lines, rows(db));

    const StoredRecord stored = stored_record(db, 3);
    EXPECT_EQ(stored.id, 3);
    EXPECT_EQ(stored.source_format, "ISO");
    Lines fields;
    for (const StoredField& field : stored.fields) {
        fields.push_back(field.tag + "|" + std::to_string(field.occurrence) + "|" + field.decoded);
    }
    EXPECT_EQ(fields, (Lines{"010|1|86-", "200|1|^aБ", "700|1|^aАНДРИЋ^bИво", "996|1|^f10", "996|2|^f2"}));
    EXPECT_EQ(test::user_text([&] { stored_record(db, 2); }),
              "Запис 2 није у радној бази „" + test::path_text(db) + "“.") << "not monographic: not stored";
}

TEST(FieldParts, TextBeforeTheFirstSubfieldAndEachSubfieldStandApart)
{
    using Parts = std::vector<FieldPart>;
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
    import({record({{200, "^aA"}}), record({{200, "^aB"}})});
    EXPECT_EQ(bibliographic_record_count(db), 2);
    const auto set_excel = [&](const std::optional<std::string>& count) {
        Connection connection(db, Connection::Mode::ReadWriteCreate);
        set_metadata(connection, "source_format", "Excel");
        connection.execute("DELETE FROM metadata WHERE key = 'bibliographic_record_count'");
        if (count) set_metadata(connection, "bibliographic_record_count", *count);
    };
    const std::pair<std::optional<std::string>, std::optional<std::int64_t>> cases[] = {
        {"12", 12}, {"0042", 42}, {"", std::nullopt}, {std::nullopt, std::nullopt},
        {"12a", std::nullopt}, {" 12", std::nullopt}, {"-1", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [stored, expected] : cases) {
        set_excel(stored);
        EXPECT_EQ(bibliographic_record_count(db), expected) << stored.value_or("(missing)");
    }
    // An ISO import over it counts records again, whatever the old key holds.
    set_excel("12");
    import({record({{200, "^aC"}})});
    EXPECT_EQ(bibliographic_record_count(db), 1);
    // A file without a metadata table counts its records.
    Connection(db, Connection::Mode::ReadWriteCreate).execute("DROP TABLE metadata");
    EXPECT_EQ(bibliographic_record_count(db), 1);
}

TEST_F(WorkingDatabase, AFailedImportLeavesThePreviousContent)
{
    import({record({{200, "^aСтари"}, {996, "^f1"}})});
    const Lines before = query(db, "SELECT * FROM inventory");

    test::write_file(iso, iso_bytes({record({{200, "^aНови"}})}) + "\n");
    EXPECT_THROW(import_iso(iso, db), Failure);
    EXPECT_THROW(import_iso(dir / "нема.iso", db), FileNotFound);
    EXPECT_THROW(import_mst(dir / "нема.mst", db, dir / "нема.xrf"), FileNotFound);
    EXPECT_EQ(query(db, "SELECT * FROM inventory"), before);
    EXPECT_EQ(query(db, "SELECT value FROM metadata"), (Lines{"ISO"}));

    // Importing again replaces everything.
    import({record({{200, "^aНови"}})});
    EXPECT_EQ(query(db, "SELECT \"Наслов\" FROM inventory"), (Lines{"Нови"}));
}

TEST_F(WorkingDatabase, DatabaseErrorsGiveSerbianCauses)
{
    test::write_file(db, std::string(4096, 'x'));
    test::write_file(iso, iso_bytes({record({{200, "^aA"}})}));
    // The database's cause in Serbian, after the sentence naming the file.
    EXPECT_EQ(test::user_text([&] { import_iso(iso, db); }),
              "Није могуће уписати радну базу „" + test::path_text(db) + "“: фајл није база података.");
    EXPECT_EQ(test::read_file(db), std::string(4096, 'x'));
    const auto missing = dir / "нема.sqlite";
    EXPECT_EQ(test::user_text([&] { rows(missing); }), "Радна база „" + test::path_text(missing) + "“ не постоји.");
    EXPECT_FALSE(std::filesystem::exists(missing));
    const auto empty = dir / "празна.sqlite";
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

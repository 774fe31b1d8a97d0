// Import of a generated catalogue (ISO and MST) against a floor: the same rows, prepared in
// memory beforehand, inserted into the same schema in one transaction. Also export_rows
// against a bare SELECT of the same rows.
// Usage: import_bench [RECORDS] [RUNS]
#include "bench_support.hpp"
#include "db/schema.hpp"
#include "db/working_database.hpp"
#include "generator/catalogue_writers.hpp"
#include "inventory/inventory_row.hpp"
#include "isis/field_text.hpp"
#include "isis/iso_reader.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace ledvora;

// Writes one generated catalogue in both formats, reads the ISO file once into prepared records,
// and in each run times four ways of filling the same database path. Parsing, decoding and the
// expansion of copies are finished before the timing starts, so insert_floor measures little
// besides database work. Each ratio divides times of one run, so a slow spell of the machine tends
// to weigh on both sides. The two reading measurements use the database left by the run's last
// import and so have to follow it.
struct PreparedRecord {
    SourceRecord record;
    // Tag, occurrence counted from 1, raw text and decoded text, in the order insert_field takes
    // them.
    std::vector<std::tuple<std::string, std::int64_t, std::string, std::string>> fields;
    std::vector<InventoryRow> rows;
};

// Holds the whole accepted catalogue in memory, so that the floor never touches the ISO file.
std::vector<PreparedRecord> prepare(const std::filesystem::path& iso)
{
    std::vector<PreparedRecord> prepared;
    IsoReader reader(iso);
    while (auto record = reader.next()) {
        // A record refused here leaves nothing in the floor: no record, no fields and no rows.
        if (!is_monographic_record(record->fields)) continue;
        // The reference is good only until the next emplace_back, which may move the elements; it
        // is not used beyond this pass.
        PreparedRecord& p = prepared.emplace_back();
        for (const auto& [tag, occurrences] : record->fields.tags) {
            for (std::size_t i = 0; i < occurrences.size(); ++i) {
                // A tag that occurs twice is numbered 1 and 2. Decoding here keeps its cost out of
                // the floor.
                p.fields.emplace_back(tag, static_cast<std::int64_t>(i + 1), occurrences[i], decode(occurrences[i]));
            }
        }
        p.rows = expand_copies(record->fields);
        // The move comes last because the loop and expand_copies above still read the record's
        // fields.
        p.record = std::move(*record);
    }
    return prepared;
}

void insert_floor(const std::vector<PreparedRecord>& prepared, const std::filesystem::path& db)
{
    Connection connection(db, Connection::Mode::ReadWriteCreate);
    // One transaction covers the schema and all rows; with a commit for each insert, the floor
    // would mostly measure commits.
    Transaction transaction(connection);
    replace_schema(connection);
    set_metadata(connection, "source_format", "ISO");
    ImportStatements statements(connection);
    for (const PreparedRecord& p : prepared) {
        // The record goes in before the fields and rows that carry its id.
        statements.insert_record(p.record.id, p.record.raw);
        for (const auto& [tag, occurrence, raw, decoded] : p.fields) {
            statements.insert_field(p.record.id, tag, occurrence, raw, decoded);
        }
        for (const InventoryRow& row : p.rows) statements.insert_inventory(p.record.id, row);
    }
    // The commit runs inside the timed call, so its cost belongs to the floor.
    transaction.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    const long records = argc > 1 ? std::atol(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const auto dir = std::filesystem::temp_directory_path() / "ledvora-import-bench";
    std::filesystem::create_directories(dir);
    const auto iso = dir / "catalogue.iso";
    const auto mst = dir / "CATALOGUE.MST";
    {
        generator::IsoWriter iso_writer(iso);
        generator::MstWriter mst_writer(mst, dir / "CATALOGUE.xrf");
        generator::CatalogueState catalogue(11);
        for (long i = 0; i < records; ++i) {
            // Both writers get the same record, so the ISO and MST times are for the same
            // catalogue.
            const auto record = generator::next_record(catalogue);
            iso_writer.write(record);
            mst_writer.write(record);
        }
        iso_writer.close();
        mst_writer.close();
    }
    std::vector<PreparedRecord> prepared;
    const double preparation = bench::seconds_of([&] { prepared = prepare(iso); });
    const auto db = dir / "work.sqlite";
    std::vector<double> iso_times, mst_times, floor_times, iso_ratio, mst_ratio, export_times, select_times,
        export_ratio;
    // The command line's import of the same file as a whole process (start-up included), beside
    // the floor measured in the same run.
    std::vector<double> command_times, command_ratio;
    std::int64_t accepted = 0;
    std::size_t exported = 0;
    for (int run = 0; run < runs; ++run) {
        // Removed outside the timing before each import, so that every one starts without a
        // database file.
        std::filesystem::remove(db);
        floor_times.push_back(bench::seconds_of([&] { insert_floor(prepared, db); }));
        std::filesystem::remove(db);
        iso_times.push_back(bench::seconds_of([&] { accepted = import_iso(iso, db); }));
        std::filesystem::remove(db);
        mst_times.push_back(bench::seconds_of([&] { import_mst(mst, db, std::nullopt); }));
        std::filesystem::remove(db);
        command_times.push_back(bench::command_line_import_seconds(iso, db));
        command_ratio.push_back(command_times.back() / floor_times.back());
        iso_ratio.push_back(iso_times.back() / floor_times.back());
        mst_ratio.push_back(mst_times.back() / floor_times.back());
        // The next line overwrites this count, so the number printed is that of export_rows.
        select_times.push_back(bench::seconds_of([&] { exported = stored_rows(db).size(); }));
        export_times.push_back(bench::seconds_of([&] { exported = export_rows(db).size(); }));
        export_ratio.push_back(export_times.back() / select_times.back());
    }
    std::printf("%ld records generated, %lld accepted, %zu exported rows, ISO file %.1f MB, %d runs (medians)\n",
                records, static_cast<long long>(accepted), exported,
                static_cast<double>(std::filesystem::file_size(iso)) / 1e6, runs);
    std::printf("reading and rules alone (once): %.3f s\n", preparation);
    std::printf("floor (prepared rows inserted): %.3f s\n", bench::median(floor_times));
    // The rate counts generated records, including those the import did not accept.
    std::printf("import_iso: %.3f s (%.0f records/s), ratio to floor %.2f\n", bench::median(iso_times),
                static_cast<double>(records) / bench::median(iso_times), bench::median(iso_ratio));
    std::printf("import_mst: %.3f s (%.0f records/s), ratio to floor %.2f\n", bench::median(mst_times),
                static_cast<double>(records) / bench::median(mst_times), bench::median(mst_ratio));
    std::printf("the command line's import, whole process: %.3f s, ratio to floor %.2f\n", bench::median(command_times),
                bench::median(command_ratio));
    std::printf("bare SELECT: %.3f s, export_rows: %.3f s, ratio %.2f\n", bench::median(select_times),
                bench::median(export_times), bench::median(export_ratio));
    // Comes after the report, which still asks for the size of the ISO file.
    std::filesystem::remove_all(dir);
}

/*
 * Loads a stream of source records into a working database within a single transaction. The ISO
 * entry point wraps its reader as a reporting source and passes it to the general import, which
 * replaces the tables and then writes each prepared record's raw bytes, its field occurrences and
 * its expanded rows. The result is the number of records accepted.
 */
#include "base/same_file.hpp"
#include "db/database_write.hpp"
#include "db/prepared_records.hpp"
#include "db/schema.hpp"
#include "db/reporting_source.hpp"
#include "db/working_database.hpp"
#include "inventory/inventory_row.hpp"
#include "isis/iso_reader.hpp"

namespace ledvora {

std::int64_t import_records(const RecordSource& source, const std::filesystem::path& db, std::string_view source_format)
{
    return write_database(db, [&](const std::filesystem::path& file) {
        Connection connection(file, Connection::Mode::ReadWriteCreate);
        // The schema replacement belongs to the import's transaction: a failed import leaves the
        // file as it was.
        Transaction transaction(connection);
        // The tables must exist before the insert statements are prepared, since SQLite resolves
        // table names at preparation.
        replace_schema(connection);
        set_metadata(connection, "source_format", source_format);
        ImportStatements statements(connection);
        std::int64_t accepted = 0;
        // The reading half runs ahead on a thread of its own; this one only writes.
        PreparedRecords prepared(source);
        while (const PreparedRecord* next = prepared.next()) {
            // Refers into storage that the following next() call may reuse, so everything is
            // written within this iteration.
            const SourceRecord& record = next->record;
            ++accepted;
            statements.insert_record(record.id, record.raw);
            // Runs on across tags, because decoded is one flat list filled in the same order as
            // this loop. With two occurrences of the first tag and one of the second, the second
            // tag's text is decoded[2].
            std::size_t field = 0;
            for (const auto& [tag, occurrences] : record.fields.tags) {
                for (std::size_t i = 0; i < occurrences.size(); ++i) {
                    statements.insert_field(record.id, tag, static_cast<std::int64_t>(i + 1), occurrences[i],
                                            next->decoded[field++]);
                }
            }
            for (const InventoryRow& row : next->rows) statements.insert_inventory(record.id, row);
        }
        // Reached only when next() returned null; a reading failure is thrown out of the loop and
        // skips the commit.
        transaction.commit();
        return accepted;
    });
}

std::int64_t import_iso(const std::filesystem::path& src, const std::filesystem::path& db,
                        const ProgressCallback& progress)
{
    check_not_same_file("радну базу", db, "извор", src);
    IsoReader reader(src);
    return import_records(reporting_source(reader, progress), db, ISO_SOURCE_FORMAT);
}

}  // namespace ledvora

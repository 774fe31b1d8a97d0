/*
 * Fills a working database from a workbook in one transaction: the tables are made anew, each row
 * is written as JSON and as an inventory row, and the count the source returns goes in last.
 */
#include "db/database_write.hpp"
#include "db/row_json.hpp"
#include "db/schema.hpp"
#include "db/working_database.hpp"

namespace ledvora {

std::int64_t store_workbook_rows(const std::filesystem::path& db, const WorkbookRowSource& source)
{
    return write_database(db, [&](const std::filesystem::path& file) {
        Connection connection(file, Connection::Mode::ReadWriteCreate);
        Transaction transaction(connection);
        replace_schema(connection);
        set_metadata(connection, "source_format", EXCEL_SOURCE_FORMAT);
        std::int64_t id = 0;
        std::string record_count;
        {
            // The block finalizes the inserts before the commit.
            ImportStatements statements(connection);
            record_count = source([&](const InventoryRow& row) {
                // Counted from 1, the id ties a row's two inserts together and ends up as the
                // number of rows.
                ++id;
                statements.insert_record(id, json_array_text(row));
                statements.insert_inventory(id, row);
            });
        }
        set_metadata(connection, "bibliographic_record_count", record_count);
        transaction.commit();
        return id;
    });
}

}  // namespace ledvora

#include "exchange/workbook_import.hpp"

#include "db/schema.hpp"
#include "db/sqlite.hpp"
#include "exchange/row_json.hpp"

namespace ledvora {

void store_workbook_content(const WorkbookContent& content, const std::filesystem::path& db)
{
    Connection connection(db, Connection::Mode::ReadWriteCreate);
    Transaction transaction(connection);
    replace_schema(connection);
    set_metadata(connection, "source_format", "Excel");
    set_metadata(connection, "bibliographic_record_count", content.record_count);
    {
        ImportStatements statements(connection);
        std::int64_t id = 0;
        for (const InventoryRow& row : content.rows) {
            ++id;
            statements.insert_record(id, json_array_text(row));
            statements.insert_inventory(id, row);
        }
    }
    transaction.commit();
}

std::int64_t import_excel(const std::filesystem::path& src, const std::filesystem::path& db)
{
    const WorkbookContent content = read_workbook(src);
    store_workbook_content(content, db);
    return static_cast<std::int64_t>(content.rows.size());
}

}  // namespace ledvora

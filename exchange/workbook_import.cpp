#include "exchange/workbook_import.hpp"

#include "db/working_database.hpp"
#include "exchange/workbook_reader.hpp"

namespace ledvora {

std::int64_t import_excel(const std::filesystem::path& src, const std::filesystem::path& db)
{
    const WorkbookContent content = read_workbook(src);
    return store_workbook_rows(db, [&content](const auto& store) {
        for (const InventoryRow& row : content.rows) store(row);
        return content.record_count;
    });
}

}  // namespace ledvora

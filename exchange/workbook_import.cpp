#include "exchange/workbook_import.hpp"

#include "base/same_file.hpp"
#include "db/working_database.hpp"
#include "exchange/workbook_reader.hpp"

namespace ledvora {

std::int64_t import_excel(const std::filesystem::path& src, const std::filesystem::path& db)
{
    check_not_same_file("радну базу", db, "Excel фајл", src);
    // Each row goes into the database as it is read, so that no workbook holds memory for all
    // its rows at once.
    return store_workbook_rows(db, [&src](const auto& store) {
        return read_workbook_rows(src, [&store](InventoryRow&& row) { store(row); });
    });
}

}  // namespace ledvora

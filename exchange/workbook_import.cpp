#include "exchange/workbook_import.hpp"

#include "base/same_file.hpp"
#include "db/working_database.hpp"
#include "exchange/workbook_reader.hpp"

namespace ledvora {

std::int64_t import_excel(const std::filesystem::path& src, const std::filesystem::path& db,
                          const ProgressCallback& progress)
{
    check_not_same_file("радну базу", db, "Excel фајл", src);
    // Each row goes into the database as it is read, so that no workbook holds memory for all
    // its rows at once.
    return store_workbook_rows(db, [&src, &progress](const auto& store) {
        std::int64_t stored = 0;
        return read_workbook_rows(src, [&](InventoryRow&& row) {
            store(row);
            if (progress) progress({++stored, std::nullopt});
        });
    });
}

}  // namespace ledvora

#include "exchange/workbook_export.hpp"

#include "base/same_file.hpp"
#include "db/working_database.hpp"
#include "exchange/workbook_writer.hpp"

namespace ledvora {

void excel(const std::filesystem::path& db, const std::filesystem::path& target, const ProgressCallback& progress)
{
    check_not_same_file("Excel фајл", target, "радна база", db);
    const std::optional<std::int64_t> count = bibliographic_record_count(db);
    // A database too large for one sheet is refused before its rows are read.
    write_workbook(export_rows(db, [&](std::size_t rows) { check_rows_fit_sheet(rows, target); }), count, target,
                   progress);
}

}  // namespace ledvora

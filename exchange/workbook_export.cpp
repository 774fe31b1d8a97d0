#include "exchange/workbook_export.hpp"

#include "base/same_file.hpp"
#include "db/export_order.hpp"
#include "db/working_database.hpp"
#include "exchange/workbook_writer.hpp"

#include <optional>

namespace ledvora {

void excel(const std::filesystem::path& db, const std::filesystem::path& target, const ProgressCallback& progress)
{
    check_not_same_file("Excel фајл", target, "радна база", db);
    const std::optional<std::int64_t> count = bibliographic_record_count(db);
    // Only the order is held; each row is read when its turn comes. A database too large for
    // one sheet is refused before the order is made.
    const std::vector<ExportedNumber> order =
        export_order(db, [&target](std::size_t rows) { check_rows_fit_sheet(rows, target); });
    WorkbookRows rows;
    rows.count = order.size();
    rows.read = [&](const RowSink& sink) { read_exported_rows(db, order, sink); };
    write_workbook_rows(rows, count, target, progress);
}

}  // namespace ledvora

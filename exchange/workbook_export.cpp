#include "exchange/workbook_export.hpp"

#include "base/same_file.hpp"
#include "db/export_order.hpp"
#include "db/working_database.hpp"
#include "exchange/workbook_writer.hpp"

#include <optional>

namespace ledvora {

namespace {

// The place, from 1, of the last row in `order` with a value. Only rows without a number can
// lack one, and those come last, so this reads the few rows after the last number.
std::size_t last_row_with_value(const std::filesystem::path& db, const std::vector<ExportedNumber>& order)
{
    std::optional<StoredRowReader> reader;
    for (std::size_t place = order.size(); place > 0; --place) {
        const ExportedNumber& entry = order[place - 1];
        if (!entry.number.empty()) return place;
        if (!reader) reader.emplace(db);
        if (row_has_value(reader->row(entry.stored_id))) return place;
    }
    return 0;
}

}  // namespace

void excel(const std::filesystem::path& db, const std::filesystem::path& target, const ProgressCallback& progress)
{
    check_not_same_file("Excel фајл", target, "радна база", db);
    const std::optional<std::int64_t> count = bibliographic_record_count(db);
    // Only the order is held; each row is read when its turn comes. A database too large for
    // one sheet is refused before the order is made.
    const std::vector<ExportedNumber> order = export_order(db, check_rows_fit_sheet);
    WorkbookRows rows;
    rows.count = order.size();
    rows.last_with_value = last_row_with_value(db, order);
    rows.read = [&](const RowSink& sink) { read_exported_rows(db, order, sink); };
    write_workbook_rows(rows, count, target, progress);
}

}  // namespace ledvora

/*
 * Lays out the correction workbook and passes its rows to the text sheet writer. Both entry points
 * end in one path: a vector is wrapped as a row source, and each row is turned into cells as it
 * passes through.
 */
#include "exchange/workbook_writer.hpp"

#include "exchange/workbook_layout.hpp"

#include <iterator>
#include <string>

namespace ledvora {

void write_workbook_rows(const WorkbookRows& rows, std::optional<std::int64_t> record_count,
                         const std::filesystem::path& target, const ProgressCallback& progress)
{
    TextSheetLayout layout;
    layout.name = SHEET_NAME;
    layout.header.assign(LABELS.begin(), LABELS.end());
    // The marker cell keeps the header's style when there is no count to put in it.
    layout.header.push_back(record_count ? std::string(MARKER_PREFIX) + std::to_string(*record_count) : std::string());
    layout.filtered_columns = COLUMN_COUNT;
    layout.frozen_columns = 2;
    layout.widths = COLUMN_WIDTHS;
    layout.number_column = BROJ;
    layout.columns = COLUMN_COUNT;
    TextSheetRows cells;
    cells.count = rows.count;
    // The row's texts are moved into the cells, not copied. The lambda holds references, so the
    // source must live until write_text_sheet returns.
    cells.read = [&rows](const CellsSink& sink) {
        rows.read([&sink](InventoryRow&& row) {
            sink(SheetCells(std::make_move_iterator(row.begin()), std::make_move_iterator(row.end())));
        });
    };
    write_text_sheet(target, layout, cells, progress);
}

void write_workbook(const std::vector<InventoryRow>& rows, std::optional<std::int64_t> record_count,
                    const std::filesystem::path& target, const ProgressCallback& progress)
{
    WorkbookRows source;
    source.count = rows.size();
    source.read = [&rows](const RowSink& sink) {
        // The sink takes its row as an rvalue, so each row is copied just before it is handed over
        // and the caller's vector stays intact.
        for (const InventoryRow& row : rows) sink(InventoryRow(row));
    };
    write_workbook_rows(source, record_count, target, progress);
}

}  // namespace ledvora

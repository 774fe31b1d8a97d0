#include "exchange/workbook_writer.hpp"

#include "exchange/text_sheet_writer.hpp"
#include "exchange/workbook_layout.hpp"

#include <string>

namespace ledvora {

void write_workbook(const std::vector<InventoryRow>& rows, std::optional<std::int64_t> record_count,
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
    write_text_sheet(target, layout, rows.size(), [&rows](std::size_t r) { return std::span<const std::string>(rows[r]); },
                     progress);
}

}  // namespace ledvora

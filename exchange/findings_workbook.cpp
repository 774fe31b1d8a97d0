#include "exchange/findings_workbook.hpp"

#include "exchange/text_sheet_writer.hpp"

#include <string>

namespace ledvora {

namespace {

// In the width of one digit of the default font; the number and the title as wide as in the
// correction workbook.
constexpr std::array<double, FINDINGS_HEADER.size()> FINDINGS_WIDTHS = {
    28, COLUMN_TABLE[BROJ].workbook_width, 10, COLUMN_TABLE[NASLOV].workbook_width, 40,
};

}  // namespace

void write_findings_workbook(const std::filesystem::path& target, const std::vector<Finding>& findings,
                             const ProgressCallback& progress)
{
    TextSheetRows rows;
    rows.count = findings.size();
    rows.read = [&findings](const CellsSink& sink) {
        for (const Finding& finding : findings) {
            sink({std::string(finding_kind_name(finding.kind)), finding.number, std::to_string(finding.record_id),
                  finding.title, finding.detail});
        }
    };
    TextSheetLayout layout;
    layout.name = FINDINGS_SHEET_NAME;
    layout.header.assign(FINDINGS_HEADER.begin(), FINDINGS_HEADER.end());
    layout.filtered_columns = FINDINGS_HEADER.size();
    layout.frozen_columns = 2;
    layout.widths = FINDINGS_WIDTHS;
    layout.number_column = 1;
    layout.columns = FINDINGS_HEADER.size();
    write_text_sheet(target, layout, rows, progress);
}

}  // namespace ledvora

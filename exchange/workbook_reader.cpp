/*
 * Turns the active sheet into inventory rows and streams them to a callback. The shared strings
 * and cell formats are loaded first, because the cells refer to them; then the sheet is read row
 * by row. The first row delivered must be the header and yields the record count, and each later
 * row that is not empty is converted and handed on. The count is returned only at the end, after
 * the callback has had all the rows.
 */
#include "exchange/workbook_reader.hpp"

#include "exchange/cell_conversion.hpp"
#include "exchange/number_formats.hpp"
#include "exchange/reader_failures.hpp"
#include "exchange/shared_strings.hpp"
#include "exchange/sheet_reader.hpp"
#include "exchange/workbook_layout.hpp"
#include "exchange/workbook_package.hpp"
#include "base/failure_context.hpp"

#include <optional>

namespace ledvora {

namespace {

// Each label must be a text cell equal to its expected text byte for byte. The marker cell is not
// checked here; a bad marker only leaves the record count empty.
void check_header(const SheetRow& row)
{
    if (row.number != 1 || row.value_past_kept) fail_header();
    for (std::size_t c = 0; c < COLUMN_COUNT; ++c) {
        const SheetCell& cell = row.cells[c];
        if (cell.kind != SheetCell::Kind::Text || cell.value != LABELS[c]) fail_header();
    }
}

// Looks only at the columns of a row, so a value in the marker column alone does not make a row
// count as data. A text cell with an empty text is as good as no cell.
bool is_empty_row(const SheetRow& row)
{
    for (std::size_t c = 0; c < COLUMN_COUNT; ++c) {
        const SheetCell& cell = row.cells[c];
        if (cell.kind != SheetCell::Kind::Empty && !(cell.kind == SheetCell::Kind::Text && cell.value.empty())) {
            return false;
        }
    }
    return true;
}

}  // namespace

// "MFN=00120" gives "120" and "MFN=000" gives "0", while "MFN=" and "MFN=12a" give the empty text.
// The digits stay text, so no length of number can overflow.
std::string marker_record_count(const SheetCell& cell)
{
    if (cell.kind != SheetCell::Kind::Text || !cell.value.starts_with(MARKER_PREFIX)) return {};
    const std::string_view digits = std::string_view(cell.value).substr(MARKER_PREFIX.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return {};
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? "0" : std::string(digits.substr(first));
}

std::string read_workbook_rows(const std::filesystem::path& src, const std::function<void(InventoryRow&&)>& on_row)
{
    // The optional lets the archive be built inside the callback and still live until the rows are
    // read.
    std::optional<ZipArchive> archive;
    in_context("прочитати фајл", src, [&] { archive.emplace(src); });
    return read_archive_rows(*archive, on_row);
}

std::string read_archive_rows(const ZipArchive& archive, const std::function<void(InventoryRow&&)>& on_row)
{
    const WorkbookParts parts = find_workbook_parts(archive);
    const SharedStrings strings = parts.shared_strings ? read_shared_strings(archive, *parts.shared_strings)
                                                       : SharedStrings{};
    const std::vector<NumberFormat> formats = parts.styles ? read_cell_formats(archive, *parts.styles)
                                                           : std::vector<NumberFormat>{};
    auto format_of = [&formats](std::uint32_t style) {
        // A style index beyond the table gets the default format instead of reading past the end.
        return style < formats.size() ? formats[style] : NumberFormat{};
    };

    bool header_read = false;
    std::string record_count;
    read_sheet_rows(archive, parts.sheet, strings, [&](SheetRow& row) {
        if (!header_read) {
            check_header(row);
            record_count = marker_record_count(row.cells[MARKER_COLUMN]);
            header_read = true;
            return;
        }
        if (is_empty_row(row)) return;
        InventoryRow texts;
        for (std::size_t c = 0; c < COLUMN_COUNT; ++c) {
            SheetCell& cell = row.cells[c];
            // A text stays as it is, so it is moved rather than copied.
            texts[c] = cell.kind == SheetCell::Kind::Text
                           ? std::move(cell.value)
                           : cell_text(cell, c == DATUM, format_of(cell.style), parts.date_system);
        }
        on_row(std::move(texts));
    });
    // A sheet that delivers no row at all never reaches the header check, so it fails here.
    if (!header_read) fail_header();
    return record_count;
}

WorkbookContent read_workbook(const std::filesystem::path& src)
{
    WorkbookContent content;
    content.record_count =
        read_workbook_rows(src, [&content](InventoryRow&& row) { content.rows.push_back(std::move(row)); });
    return content;
}

}  // namespace ledvora

#include "exchange/text_sheet_writer.hpp"

#include "exchange/cell_escapes.hpp"
#include "exchange/sheet_limits.hpp"
#include "exchange/workbook_layout.hpp"
#include "exchange/workbook_writer_causes.hpp"
#include "exchange/zip_archive.hpp"
#include "base/failure.hpp"
#include "base/file_io.hpp"
#include "base/failure_context.hpp"
#include "base/quiet_stderr.hpp"
#include "base/quoted_name.hpp"
#include "base/replacing_file.hpp"
#include "base/utf8.hpp"
#include "base/whole_number.hpp"

#include <xlsxwriter.h>

#include <map>
#include <memory>
#include <string>

namespace ledvora {

namespace {

std::string cannot_write(const std::filesystem::path& target)
{
    return "Није могуће уписати Excel фајл " + quoted_name(path_to_utf8(target)) + ": ";
}

}  // namespace

void check_rows_fit_sheet(std::size_t rows, const std::filesystem::path& target)
{
    constexpr auto most = static_cast<std::uint64_t>(SHEET_ROWS - 1);
    if (rows > most) {
        throw Failure(cannot_write(target) + "редова има " + grouped_number(rows) + ", а у један лист стаје највише " +
                      grouped_number(most) + " редова са подацима.");
    }
}

namespace {

struct WorkbookFree {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookFree>;

[[noreturn]] void fail(lxw_error error)
{
    throw WorkbookWriterError(workbook_writer_cause(error));
}

void check(lxw_error error)
{
    if (error != LXW_NO_ERROR) fail(error);
}

// An inventory number short enough to quote in a message.
std::string quoted_number(std::string_view number)
{
    constexpr std::size_t shown = 40;
    std::string out;
    std::size_t pos = 0;
    for (std::size_t count = 0; pos < number.size() && count < shown; ++count) {
        append_utf8(out, next_code_point(number, pos));
    }
    if (pos < number.size()) out += "…";
    return out;
}

[[noreturn]] void fail_too_long(const TextSheetLayout& layout, std::span<const std::string> cells,
                                std::size_t row_index, std::size_t column, const std::filesystem::path& target)
{
    const std::string& number = cells[layout.number_column];
    const std::string where = number.empty()
                                  ? "у " + grouped_number(row_index + 2) + ". реду табеле (без инвентарног броја)"
                                  : "за инвентарни број " + quoted_number(number);
    throw Failure(cannot_write(target) + "вредност у колони " + quoted_name(layout.header[column]) + " " + where +
                  " дужа је од " + grouped_number(MAX_CELL_TEXT) + " знакова, колико највише стаје у ћелију.");
}

// Values the format cannot hold fail here, before anything is created.
void check_values_fit(const TextSheetLayout& layout, std::size_t rows, const TextSheetRow& row,
                      const std::filesystem::path& target)
{
    check_rows_fit_sheet(rows, target);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::span<const std::string> cells = row(r);
        for (std::size_t c = 0; c < layout.columns; ++c) {
            const std::string& value = cells[c];
            if (value.size() <= MAX_CELL_TEXT) continue;  // a UTF-8 byte is at most one unit
            // The writer also counts the escapes added for a literal "_xHHHH_".
            if (utf16_length(value) > MAX_CELL_TEXT ||
                (needs_writer_escapes(value) && utf16_length(escape_for_writer(value)) > MAX_CELL_TEXT)) {
                fail_too_long(layout, cells, r, c, target);
            }
        }
    }
}

void write_text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const std::string& value,
                lxw_format* format, std::string& scratch)
{
    if (needs_writer_escapes(value)) {
        scratch = escape_for_writer(value);
        check(worksheet_write_string(sheet, row, column, scratch.c_str(), format));
    } else {
        check(worksheet_write_string(sheet, row, column, value.c_str(), format));
    }
}

lxw_format* header_format(lxw_workbook* workbook)
{
    lxw_format* format = workbook_add_format(workbook);
    if (!format) fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    format_set_bold(format);
    format_set_font_color(format, HEADER_FONT_COLOR);
    format_set_pattern(format, LXW_PATTERN_SOLID);
    format_set_bg_color(format, HEADER_FILL_COLOR);
    return format;
}

// The library's name for the part that holds the one sheet.
constexpr std::string_view SHEET_PART = "xl/worksheets/sheet1.xml";

// Writes a workbook of `layout` whose data rows `fill` writes; `data_rows` sets the filter's
// extent. Gives the size of the sheet's rows in the library's temporary file, every one of them
// written out to it.
template <typename Fill>
std::uint64_t write_workbook_file(const std::filesystem::path& target, const TextSheetLayout& layout,
                                  std::size_t data_rows, Fill&& fill)
{
    // Rows are streamed to a temporary file instead of being kept in memory; the file is
    // created only when the workbook is closed. The library opens UTF-8 names by their wide
    // form on Windows.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const std::string target_name = path_to_utf8(target);
    WorkbookHandle workbook(workbook_new_opt(target_name.c_str(), &options));
    if (!workbook) fail(LXW_ERROR_MEMORY_MALLOC_FAILED);

    const std::string sheet_name(layout.name);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), sheet_name.c_str());
    if (!sheet || !sheet->optimize_tmpfile) fail(LXW_ERROR_CREATING_TMPFILE);
    lxw_format* header = header_format(workbook.get());

    std::string scratch;
    for (std::size_t c = 0; c < layout.header.size(); ++c) {
        if (layout.header[c].empty()) {
            check(worksheet_write_blank(sheet, 0, static_cast<lxw_col_t>(c), header));
        } else {
            write_text(sheet, 0, static_cast<lxw_col_t>(c), layout.header[c], header, scratch);
        }
    }

    fill(sheet, scratch);

    // The library does not notice a failed write to its temporary file of rows (a full disk).
    // It keeps the last row until the workbook is closed; written out now, every row is in that
    // file, and a write that failed there is heard of here.
    lxw_worksheet_write_single_row(sheet);
    const std::uint64_t row_bytes = flush_and_measure(sheet->optimize_tmpfile);

    worksheet_freeze_panes(sheet, 1, static_cast<lxw_col_t>(layout.frozen_columns));
    check(worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(data_rows),
                               static_cast<lxw_col_t>(layout.filtered_columns - 1)));
    for (std::size_t c = 0; c < layout.widths.size(); ++c) {
        check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), layout.widths[c],
                                   nullptr));
    }

    // The library frees the workbook when it closes it, whatever the outcome.
    const lxw_error closed = workbook_close(workbook.release());
    check(closed);
    return row_bytes;
}

// The number of the last sheet row that holds a value (0 for the header alone): the library
// leaves out cells with an empty text, and the sheet's recorded extent ends at that row.
std::size_t last_row_with_value(std::size_t rows, const TextSheetRow& row)
{
    for (std::size_t r = rows; r > 0; --r) {
        for (const std::string& value : row(r - 1)) {
            if (!value.empty()) return r;
        }
    }
    return 0;
}

[[noreturn]] void fail_incomplete()
{
    throw WorkbookWriterError("уписани фајл је непотпун");
}

// The parts' sizes of a workbook just written; an archive too damaged to list them is one that
// was not written to its end.
std::map<std::string, std::uint64_t> written_part_sizes(const std::filesystem::path& written)
{
    try {
        return ZipArchive(written).part_sizes();
    } catch (const Failure&) {
        fail_incomplete();
    }
}

// The parts' sizes of a workbook of the same shape as the one for the rows (the same header,
// sheet extent and filter) whose only data is one short cell in the last row with a value,
// with the size of its sheet's rows. The library writes the same parts for both, apart from
// the rows themselves.
struct PartSizes {
    std::map<std::string, std::uint64_t> parts;
    std::uint64_t row_bytes = 0;
};

PartSizes stand_in_part_sizes(const TextSheetLayout& layout, std::size_t rows, const TextSheetRow& row,
                              const std::filesystem::path& target)
{
    const std::size_t last_row = last_row_with_value(rows, row);
    ReplacingFile file(target, ".tmp", StreamTarget::CopiedFromScratch);
    PartSizes sizes;
    {
        QuietStderr quiet;
        sizes.row_bytes =
            write_workbook_file(file.temporary(), layout, rows, [last_row](lxw_worksheet* sheet, std::string&) {
                if (last_row > 0) check(worksheet_write_string(sheet, static_cast<lxw_row_t>(last_row), 0, "x", nullptr));
            });
    }
    sizes.parts = written_part_sizes(file.temporary());
    return sizes;
}

// The library reads every part back from a temporary file of its own into the archive, and a
// write to such a file that failed (a full disk) leaves the part short without a word. So each
// part must measure what the stand-in's measures, the sheet with its own rows in place of the
// stand-in's: a few bytes read from the archive's directory instead of the whole sheet.
void check_parts_complete(const std::filesystem::path& written, std::uint64_t row_bytes, PartSizes expected)
{
    const auto sheet = expected.parts.find(std::string(SHEET_PART));
    if (sheet == expected.parts.end() || sheet->second < expected.row_bytes) fail_incomplete();
    sheet->second = sheet->second - expected.row_bytes + row_bytes;
    if (written_part_sizes(written) != expected.parts) fail_incomplete();
}

}  // namespace

void write_text_sheet(const std::filesystem::path& target, const TextSheetLayout& layout, std::size_t rows,
                      const TextSheetRow& row, const ProgressCallback& progress)
{
    check_values_fit(layout, rows, row, target);
    in_context("уписати Excel фајл", target, [&] {
        // Measured before the workbook's own temporary file exists, so that an interruption
        // leaves at most one file behind.
        const PartSizes expected = stand_in_part_sizes(layout, rows, row, target);
        ReplacingFile file(target, ".tmp", StreamTarget::CopiedFromScratch);
        std::uint64_t row_bytes = 0;
        {
            // The library prints its own English lines on failures, which it also returns.
            QuietStderr quiet;
            row_bytes = write_workbook_file(file.temporary(), layout, rows,
                                            [&](lxw_worksheet* sheet, std::string& scratch) {
                for (std::size_t r = 0; r < rows; ++r) {
                    const std::span<const std::string> cells = row(r);
                    for (std::size_t c = 0; c < layout.columns; ++c) {
                        write_text(sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), cells[c],
                                   nullptr, scratch);
                    }
                    if (progress) {
                        progress({static_cast<std::int64_t>(r + 1),
                                  static_cast<double>(r + 1) / static_cast<double>(rows)});
                    }
                }
            });
        }
        check_parts_complete(file.temporary(), row_bytes, expected);
        file.commit();
    });
}

}  // namespace ledvora

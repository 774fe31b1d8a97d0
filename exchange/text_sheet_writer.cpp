#include "exchange/text_sheet_writer.hpp"

#include "exchange/cell_escapes.hpp"
#include "exchange/rows_ahead.hpp"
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

#include <cstdio>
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

// Fails for a value of the row the format cannot hold; `row_index` counts the data rows from 0.
void check_row_fits(const TextSheetLayout& layout, const SheetCells& cells, std::size_t row_index,
                    const std::filesystem::path& target)
{
    for (std::size_t c = 0; c < layout.columns; ++c) {
        const std::string& value = cells[c];
        if (value.size() <= MAX_CELL_TEXT) continue;  // a UTF-8 byte is at most one unit
        // The writer also counts the escapes added for a literal "_xHHHH_".
        if (utf16_length(value) > MAX_CELL_TEXT ||
            (needs_writer_escapes(value) && utf16_length(escape_for_writer(value)) > MAX_CELL_TEXT)) {
            fail_too_long(layout, cells, row_index, c, target);
        }
    }
}

// The row's values as the library takes them, once every one of them is known to fit.
void escape_row(SheetCells& cells)
{
    for (std::string& value : cells) {
        if (needs_writer_escapes(value)) value = escape_for_writer(value);
    }
}

void write_text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const std::string& value, lxw_format* format,
                std::string& scratch)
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
    // Freed without being closed, the library leaves its temporary file of rows open, holding
    // its disk space until the program ends: a stopped or failed export closes it here.
    struct RowFileCloser {
        lxw_worksheet* sheet;
        ~RowFileCloser()
        {
            if (sheet && sheet->optimize_tmpfile) {
                std::fclose(sheet->optimize_tmpfile);
                sheet->optimize_tmpfile = nullptr;
            }
        }
    } row_file{sheet};
    lxw_format* header = header_format(workbook.get());

    std::string scratch;
    for (std::size_t c = 0; c < layout.header.size(); ++c) {
        if (layout.header[c].empty()) {
            check(worksheet_write_blank(sheet, 0, static_cast<lxw_col_t>(c), header));
        } else {
            write_text(sheet, 0, static_cast<lxw_col_t>(c), layout.header[c], header, scratch);
        }
    }

    fill(sheet);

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
    row_file.sheet = nullptr;
    const lxw_error closed = workbook_close(workbook.release());
    check(closed);
    return row_bytes;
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
// sheet extent and filter: the filter sets the extent) without data rows, with the size of its
// sheet's rows. The library writes the same parts for both, apart from the rows themselves.
struct PartSizes {
    std::map<std::string, std::uint64_t> parts;
    std::uint64_t row_bytes = 0;
};

PartSizes stand_in_part_sizes(const TextSheetLayout& layout, std::size_t rows, const std::filesystem::path& target)
{
    ReplacingFile file(target, ".tmp", StreamTarget::CopiedFromScratch);
    PartSizes sizes;
    {
        QuietStderr quiet;
        sizes.row_bytes = write_workbook_file(file.temporary(), layout, rows, [](lxw_worksheet*) {});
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

// Writes the rows as the reading hands them over. The reading runs ahead on a thread of its own,
// where each row is also checked and escaped; this thread only hands the values to the library.
void write_rows(lxw_worksheet* sheet, const TextSheetLayout& layout, const TextSheetRows& rows,
                const std::filesystem::path& target, const ProgressCallback& progress)
{
    const std::function<std::string(const CellsSink&)> read = [&](const CellsSink& sink) {
        std::size_t index = 0;
        rows.read([&](SheetCells&& cells) {
            check_row_fits(layout, cells, index++, target);
            escape_row(cells);
            sink(std::move(cells));
        });
        return std::string();
    };
    std::size_t written = 0;
    const CellsSink write = [&](SheetCells&& cells) {
        // Rows past the filter's extent would make a workbook other than the one announced.
        if (written == rows.count) throw WorkbookWriterError("стигло је више редова него што је најављено");
        const auto sheet_row = static_cast<lxw_row_t>(++written);
        for (std::size_t c = 0; c < layout.columns; ++c) {
            check(worksheet_write_string(sheet, sheet_row, static_cast<lxw_col_t>(c), cells[c].c_str(), nullptr));
        }
        if (progress) {
            progress(
                {static_cast<std::int64_t>(written), static_cast<double>(written) / static_cast<double>(rows.count)});
        }
    };
    read_ahead<SheetCells>(read, write);
    if (written != rows.count) fail_incomplete();
}

}  // namespace

void write_text_sheet(const std::filesystem::path& target, const TextSheetLayout& layout, const TextSheetRows& rows,
                      const ProgressCallback& progress)
{
    check_rows_fit_sheet(rows.count, target);
    in_context("уписати Excel фајл", target, [&] {
        // Measured before the workbook's own temporary file exists, so that an interruption
        // leaves at most one file behind.
        const PartSizes expected = stand_in_part_sizes(layout, rows.count, target);
        ReplacingFile file(target, ".tmp", StreamTarget::CopiedFromScratch);
        std::uint64_t row_bytes = 0;
        {
            // The library prints its own English lines on failures, which it also returns.
            QuietStderr quiet;
            row_bytes = write_workbook_file(file.temporary(), layout, rows.count, [&](lxw_worksheet* sheet) {
                write_rows(sheet, layout, rows, target, progress);
            });
        }
        check_parts_complete(file.temporary(), row_bytes, expected);
        // The last moment a stop leaves the earlier workbook as it was: after the archive, which
        // the library assembles without a word, and before the rename.
        if (progress) progress({static_cast<std::int64_t>(rows.count), 1.0, true});
        file.commit();
    });
}

}  // namespace ledvora

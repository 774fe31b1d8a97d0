#include "exchange/workbook_writer.hpp"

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

#include <xlsxwriter.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace ledvora {

void check_rows_fit_sheet(std::size_t rows)
{
    if (rows + 1 > static_cast<std::size_t>(SHEET_ROWS)) {
        throw Failure("Редова има " + std::to_string(rows) +
                      ", а у један лист Excel фајла стаје највише 1.048.575 редова са подацима.");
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

[[noreturn]] void fail_too_long(const InventoryRow& row, std::size_t row_index, std::size_t column)
{
    const std::string where = row[BROJ].empty()
                                  ? "у " + std::to_string(row_index + 2) + ". реду табеле (без инвентарног броја)"
                                  : "за инвентарни број " + quoted_number(row[BROJ]);
    throw Failure("Вредност у колони " + quoted_name(LABELS[column]) + " " + where +
                  " дужа је од 32.767 знакова, колико највише стаје у ћелију Excel фајла.");
}

// Fails for a value of the row the format cannot hold; `row_index` counts the data rows from 0.
void check_row_fits(const InventoryRow& row, std::size_t row_index)
{
    for (std::size_t c = 0; c < COLUMN_COUNT; ++c) {
        const std::string& value = row[c];
        if (value.size() <= MAX_CELL_TEXT) continue;  // a UTF-8 byte is at most one unit
        // The writer also counts the escapes added for a literal "_xHHHH_".
        if (utf16_length(value) > MAX_CELL_TEXT ||
            (needs_writer_escapes(value) && utf16_length(escape_for_writer(value)) > MAX_CELL_TEXT)) {
            fail_too_long(row, row_index, c);
        }
    }
}

// The row's values as the library takes them, once every one of them is known to fit.
void escape_row(InventoryRow& row)
{
    for (std::string& value : row) {
        if (needs_writer_escapes(value)) value = escape_for_writer(value);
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

// Writes a workbook of our layout whose data rows `fill` writes; `data_rows` sets the filter's
// extent. Gives the size of the sheet's rows in the library's temporary file, every one of them
// written out to it.
template <typename Fill>
std::uint64_t write_workbook_file(const std::filesystem::path& target, std::optional<std::int64_t> record_count,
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

    const std::string sheet_name(SHEET_NAME);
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
    for (std::size_t c = 0; c < COLUMN_COUNT; ++c) {
        write_text(sheet, 0, static_cast<lxw_col_t>(c), std::string(LABELS[c]), header, scratch);
    }
    const auto marker_column = static_cast<lxw_col_t>(MARKER_COLUMN);
    if (record_count) {
        write_text(sheet, 0, marker_column, std::string(MARKER_PREFIX) + std::to_string(*record_count), header,
                   scratch);
    } else {
        check(worksheet_write_blank(sheet, 0, marker_column, header));
    }

    fill(sheet);

    // The library does not notice a failed write to its temporary file of rows (a full disk).
    // It keeps the last row until the workbook is closed; written out now, every row is in that
    // file, and a write that failed there is heard of here.
    lxw_worksheet_write_single_row(sheet);
    const std::uint64_t row_bytes = flush_and_measure(sheet->optimize_tmpfile);

    worksheet_freeze_panes(sheet, 1, 2);
    check(worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(data_rows), COLUMN_COUNT - 1));
    for (std::size_t c = 0; c < COLUMN_WIDTHS.size(); ++c) {
        check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), COLUMN_WIDTHS[c],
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

// The parts' sizes of a workbook of the same shape as the one for `rows` (the same header,
// sheet extent and filter: the filter sets the extent) without data rows, with the size of its
// sheet's rows. The library writes the same parts for both, apart from the rows themselves.
struct PartSizes {
    std::map<std::string, std::uint64_t> parts;
    std::uint64_t row_bytes = 0;
};

PartSizes stand_in_part_sizes(const WorkbookRows& rows, std::optional<std::int64_t> record_count,
                              const std::filesystem::path& target)
{
    ReplacingFile file(target);
    PartSizes sizes;
    {
        QuietStderr quiet;
        sizes.row_bytes =
            write_workbook_file(file.temporary(), record_count, rows.count, [](lxw_worksheet*) {});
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
void write_rows(lxw_worksheet* sheet, const WorkbookRows& rows, const ProgressCallback& progress)
{
    const auto read = [&rows](const RowSink& sink) {
        std::size_t index = 0;
        rows.read([&](InventoryRow&& row) {
            check_row_fits(row, index++);
            escape_row(row);
            sink(std::move(row));
        });
        return std::string();
    };
    std::size_t written = 0;
    const auto write = [&](InventoryRow&& row) {
        // Rows past the filter's extent would make a workbook other than the one announced.
        if (written == rows.count) throw WorkbookWriterError("стигло је више редова него што је најављено");
        const auto sheet_row = static_cast<lxw_row_t>(++written);
        for (std::size_t c = 0; c < COLUMN_COUNT; ++c) {
            check(worksheet_write_string(sheet, sheet_row, static_cast<lxw_col_t>(c), row[c].c_str(), nullptr));
        }
        if (progress) {
            progress({static_cast<std::int64_t>(written), static_cast<double>(written) / static_cast<double>(rows.count)});
        }
    };
    read_rows_ahead(read, write);
    if (written != rows.count) fail_incomplete();
}

}  // namespace

void write_workbook_rows(const WorkbookRows& rows, std::optional<std::int64_t> record_count,
                         const std::filesystem::path& target, const ProgressCallback& progress)
{
    check_rows_fit_sheet(rows.count);
    in_context("уписати Excel фајл", target, [&] {
        // Measured before the workbook's own temporary file exists, so that an interruption
        // leaves at most one file behind.
        const PartSizes expected = stand_in_part_sizes(rows, record_count, target);
        ReplacingFile file(target);
        std::uint64_t row_bytes = 0;
        {
            // The library prints its own English lines on failures, which it also returns.
            QuietStderr quiet;
            row_bytes = write_workbook_file(file.temporary(), record_count, rows.count,
                                            [&](lxw_worksheet* sheet) { write_rows(sheet, rows, progress); });
        }
        check_parts_complete(file.temporary(), row_bytes, expected);
        file.commit();
    });
}

void write_workbook(const std::vector<InventoryRow>& rows, std::optional<std::int64_t> record_count,
                    const std::filesystem::path& target, const ProgressCallback& progress)
{
    WorkbookRows source;
    source.count = rows.size();
    source.read = [&rows](const RowSink& sink) {
        for (const InventoryRow& row : rows) sink(InventoryRow(row));
    };
    write_workbook_rows(source, record_count, target, progress);
}

}  // namespace ledvora

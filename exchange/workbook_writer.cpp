#include "exchange/workbook_writer.hpp"

#include "exchange/cell_escapes.hpp"
#include "exchange/sheet_limits.hpp"
#include "exchange/workbook_layout.hpp"
#include "exchange/workbook_writer_causes.hpp"
#include "exchange/workbook_reader.hpp"
#include "base/failure.hpp"
#include "base/file_io.hpp"
#include "base/failure_context.hpp"
#include "base/quiet_stderr.hpp"
#include "base/quoted_name.hpp"
#include "base/replacing_file.hpp"
#include "base/utf8.hpp"

#include <xlsxwriter.h>

#include <memory>
#include <string>

namespace ledvora {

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

// Values the format cannot hold fail here, before anything is created.
void check_values_fit(const std::vector<InventoryRow>& rows)
{
    if (rows.size() + 1 > static_cast<std::size_t>(SHEET_ROWS)) {
        throw Failure("Редова има " + std::to_string(rows.size()) +
                      ", а у један лист Excel фајла стаје највише 1.048.575 редова са подацима.");
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < COLUMN_COUNT; ++c) {
            const std::string& value = rows[r][c];
            if (value.size() <= MAX_CELL_TEXT) continue;  // a UTF-8 byte is at most one unit
            // The writer also counts the escapes added for a literal "_xHHHH_".
            if (utf16_length(value) > MAX_CELL_TEXT ||
                (needs_writer_escapes(value) && utf16_length(escape_for_writer(value)) > MAX_CELL_TEXT)) {
                fail_too_long(rows[r], r, c);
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

void write_workbook_file(const std::vector<InventoryRow>& rows, std::optional<std::int64_t> record_count,
                         const std::filesystem::path& target, const ProgressCallback& progress)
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
    if (!sheet) fail(LXW_ERROR_CREATING_TMPFILE);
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

    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < COLUMN_COUNT; ++c) {
            write_text(sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), rows[r][c], nullptr, scratch);
        }
        if (progress) progress({static_cast<std::int64_t>(r + 1), static_cast<double>(r + 1) / static_cast<double>(rows.size())});
    }

    worksheet_freeze_panes(sheet, 1, 2);
    check(worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(rows.size()), COLUMN_COUNT - 1));
    for (std::size_t c = 0; c < COLUMN_WIDTHS.size(); ++c) {
        check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), COLUMN_WIDTHS[c],
                                   nullptr));
    }

    // The library frees the workbook when it closes it, whatever the outcome.
    const lxw_error closed = workbook_close(workbook.release());
    check(closed);
}

}  // namespace

void write_workbook(const std::vector<InventoryRow>& rows, std::optional<std::int64_t> record_count,
                    const std::filesystem::path& target, const ProgressCallback& progress)
{
    check_values_fit(rows);
    in_context("уписати Excel фајл", target, [&] {
        ReplacingFile file(target);
        {
            // The library prints its own English lines on failures, which it also returns.
            QuietStderr quiet;
            write_workbook_file(rows, record_count, file.temporary(), progress);
        }
        // The library does not notice failed writes of its own temporary files (a full disk),
        // so the workbook is read back to its end before it replaces anything. (Rows whose
        // cells are all empty are not written, so only the header row is certain.)
        std::size_t rows_written = 0;
        try {
            rows_written = written_sheet_rows(file.temporary());
        } catch (const Failure&) {
        }
        if (rows_written == 0) throw WorkbookWriterError("уписани фајл је непотпун");
        file.commit();
    });
}

}  // namespace ledvora

#include "print/book_writer.hpp"

#include "base/file_io.hpp"
#include "base/utf8.hpp"
#include "print/book_form.hpp"
#include "print/cairo_causes.hpp"
#include "print/page_geometry.hpp"
#include "print/page_glyphs.hpp"
#include "print/page_header.hpp"
#include "print/paragraph.hpp"
#include "print/row_typesetter.hpp"
#include "print/table_flow.hpp"

#include <cairo-pdf.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace ledvora::print {

namespace {

// The file the PDF streams into; the first write error is kept for the failure's text.
struct PdfFile {
    UniqueFile file;
    int error = 0;
};

cairo_status_t write_chunk(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<PdfFile*>(closure);
    if (std::fwrite(data, 1, length, out->file.get()) != length) {
        if (out->error == 0) out->error = errno != 0 ? errno : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

std::array<double, PRINT_COLUMN_COUNT + 1> column_edges()
{
    std::array<double, PRINT_COLUMN_COUNT + 1> edges{};
    edges[0] = TABLE_LEFT;
    for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) edges[c + 1] = edges[c] + PRINT_COLUMN_WIDTHS[c];
    return edges;
}

struct HeadingRow {
    std::array<SetParagraph, PRINT_COLUMN_COUNT> cells;
    double height = 0;
};

HeadingRow heading_row(PangoContext* context, FontKeeper& fonts,
                       const std::array<std::string_view, PRINT_COLUMN_COUNT>& texts)
{
    const PreparedStyle style = prepare_style(HEAD_STYLE);
    HeadingRow row;
    std::size_t lines = 1;
    for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
        row.cells[c] = typeset_paragraph(context, style, texts[c], PRINT_COLUMN_WIDTHS[c] - 2 * CELL_PADDING_SIDE, fonts);
        lines = std::max(lines, row.cells[c].lines.size());
    }
    row.height = 2 * HEADING_PADDING_VERTICAL + static_cast<double>(lines) * HEAD_STYLE.leading;
    return row;
}

// The summary's paragraph: three lines, the last one bold.
SetParagraph summary_paragraph(PangoContext* context, FontKeeper& fonts, const std::array<std::string, 3>& lines)
{
    std::string text = printable_text(lines[0]) + "\n" + printable_text(lines[1]) + "\n";
    const std::size_t bold_from = text.size();
    text += printable_text(lines[2]);
    return typeset_paragraph(context, prepare_style(SUMMARY_STYLE), text, SUMMARY_TEXT_WIDTH, fonts, bold_from);
}

// Everything drawn on the pages, laid out before the rows start to flow.
struct BookParts {
    std::array<HeadingRow, 2> heading;
    std::optional<SetParagraph> summary;
    HeaderText header;

    double heading_height() const { return heading[0].height + heading[1].height; }
};

// A short mention of a row's inventory number for a message.
std::string quoted_number(std::string_view number)
{
    constexpr std::size_t shown = 40;
    const std::string clean = printable_text(number);
    std::string out;
    std::size_t pos = 0;
    for (std::size_t count = 0; pos < clean.size() && count < shown; ++count) {
        append_utf8(out, next_code_point(clean, pos));
    }
    if (pos < clean.size()) out += "…";
    return "„" + out + "“";
}

std::string column_name(std::size_t column)
{
    std::string name(HEADING_LABELS[column]);
    std::replace(name.begin(), name.end(), '\n', ' ');
    return "„" + name + "“";
}

struct PageDrawer {
    cairo_t* cr;
    const BookParts& parts;
    const BookSettings& settings;
    const PdfFile& file;
    const BookFonts& fonts;
    std::array<double, PRINT_COLUMN_COUNT + 1> edges = column_edges();
    std::deque<TypesetRow> rows;  // from `first_row` on, kept until drawn
    std::size_t first_row = 0;
    std::int64_t page_index = 0;

    PageDrawer(cairo_t* canvas, const BookParts& book_parts, const BookSettings& book_settings, const PdfFile& pdf_file,
               const BookFonts& book_fonts)
        : cr(canvas), parts(book_parts), settings(book_settings), file(pdf_file), fonts(book_fonts)
    {
    }

    // After cairo refused the page's text: a font file that has gone is the cause (every cell
    // would be refused); otherwise the failure names the first cell that cairo refuses on its
    // own. (A failed write of the file is the file's failure, told by its own error.)
    void name_refused_cell(const FlowPage& page)
    {
        const cairo_status_t status = cairo_status(cr);
        if (status == CAIRO_STATUS_SUCCESS || file.error != 0) return;
        check_fonts_still_readable(fonts);
        for (const FlowPiece& piece : page.pieces) {
            if (piece.summary) continue;
            const TypesetRow& row = rows[piece.row - first_row];
            for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
                if (paragraph_draws(*row.cells[c])) continue;
                throw std::runtime_error(cairo_cause(status) + " (инвентарни број " +
                                         quoted_number(row.number) + ", колона " +
                                         column_name(c) + ")");
            }
        }
    }

    void add_cell(PageGlyphs& glyphs, std::size_t column, const SetParagraph& cell, double top, double leading,
                  int first_line, int end_line)
    {
        add_paragraph(glyphs, cell, edges[column] + CELL_PADDING_SIDE, top, leading, first_line, end_line);
    }

    // A cell whose ink reaches outside it is shown on its own, clipped to its cell, so that it
    // cannot draw over the heading or its neighbours; every other cell is shown with the page.
    void draw_clipped_cell(std::size_t column, const SetParagraph& cell, const FlowPiece& piece, double piece_top)
    {
        cairo_save(cr);
        cairo_rectangle(cr, edges[column], piece_top, edges[column + 1] - edges[column], piece.height);
        cairo_clip(cr);
        PageGlyphs alone;
        add_cell(alone, column, cell, piece_top + DATA_PADDING_VERTICAL, TEXT_STYLE.leading, piece.first_line,
                 piece.end_line);
        show_glyphs(alone, cr);
        cairo_restore(cr);
    }

    void draw_grid(const FlowPage& page, double body_top)
    {
        // A line under every heading and data row, the column lines down to the last of them.
        const double right = TABLE_LEFT + TABLE_WIDTH;
        const auto across = [&](double y) {
            cairo_move_to(cr, TABLE_LEFT, y);
            cairo_line_to(cr, right, y);
        };
        across(TABLE_TOP);
        across(TABLE_TOP + parts.heading[0].height);
        double bottom = body_top;
        for (const FlowPiece& piece : page.pieces) {
            if (piece.summary) continue;
            across(body_top + piece.top);
            bottom = body_top + piece.top + piece.height;
        }
        across(bottom);
        for (const double x : edges) {
            cairo_move_to(cr, x, TABLE_TOP);
            cairo_line_to(cr, x, bottom);
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, GRID_WIDTH);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        cairo_stroke(cr);
    }

    void draw(const FlowPage& page)
    {
        ++page_index;
        paint_page_header(cr, BookPage{page_index, settings.start_page, settings.page_margin, settings.page_position, &parts.header});

        const double body_top = TABLE_TOP + parts.heading_height();
        cairo_set_source_rgb(cr, 0xF5 / 255.0, 0xF5 / 255.0, 0xF5 / 255.0);
        cairo_rectangle(cr, TABLE_LEFT, TABLE_TOP, TABLE_WIDTH, parts.heading_height());
        cairo_fill(cr);
        draw_grid(page, body_top);

        PageGlyphs glyphs;
        double top = TABLE_TOP;
        for (const HeadingRow& row : parts.heading) {
            for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
                add_cell(glyphs, c, row.cells[c], top + HEADING_PADDING_VERTICAL, HEAD_STYLE.leading, 0,
                         std::numeric_limits<int>::max());
            }
            top += row.height;
        }
        for (const FlowPiece& piece : page.pieces) {
            const double piece_top = body_top + piece.top;
            if (piece.summary) {
                add_paragraph(glyphs, *parts.summary, TABLE_LEFT, piece_top + SUMMARY_PADDING_TOP,
                              SUMMARY_STYLE.leading, piece.first_line, piece.end_line);
            } else {
                const TypesetRow& row = rows[piece.row - first_row];
                for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
                    if (row.cells[c]->ink_outside) {
                        draw_clipped_cell(c, *row.cells[c], piece, piece_top);
                        continue;
                    }
                    add_cell(glyphs, c, *row.cells[c], piece_top + DATA_PADDING_VERTICAL, TEXT_STYLE.leading,
                             piece.first_line, piece.end_line);
                }
            }
        }
        show_glyphs(glyphs, cr);
        name_refused_cell(page);
        cairo_show_page(cr);

        while (first_row < page.rows_done && !rows.empty()) {
            rows.pop_front();
            ++first_row;
        }
    }
};

}  // namespace

std::int64_t write_book(const BookFonts& fonts, const std::vector<PrintRow>& rows, const BookSettings& settings,
                        const std::filesystem::path& target, const ProgressCallback& progress)
{
    return write_book(fonts, rows_of(rows), settings, target, progress);
}

std::int64_t write_book(const BookFonts& fonts, PrintRowSource rows, const BookSettings& settings,
                        const std::filesystem::path& target, const ProgressCallback& progress)
{
    const std::size_t row_count = rows.count;
    const GObjectPtr<PangoContext> context = book_text_context(fonts);
    FontKeeper kept_fonts;  // outlives every glyph that points into it
    BookParts parts;
    parts.heading = {heading_row(context.get(), kept_fonts, HEADING_LABELS),
                     heading_row(context.get(), kept_fonts, HEADING_NUMBERS)};
    if (settings.summary) parts.summary = summary_paragraph(context.get(), kept_fonts, *settings.summary);
    parts.header = prepare_header_text(context.get(), kept_fonts);
    std::optional<FlowBlock> summary;
    if (parts.summary) {
        summary = FlowBlock{SUMMARY_PADDING_TOP, SUMMARY_PADDING_BOTTOM, SUMMARY_STYLE.leading,
                            std::max(1, static_cast<int>(parts.summary->lines.size()))};
    }

    PdfFile file;
    file.file.reset(open_for_writing(target));
    std::setvbuf(file.file.get(), nullptr, _IOFBF, 1 << 16);
    CairoSurfacePtr surface(cairo_pdf_surface_create_for_stream(write_chunk, &file, PAGE_WIDTH, PAGE_HEIGHT));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, BOOK_TITLE.data());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Ledvora");
    CairoPtr cr(cairo_create(surface.get()));

    // The file's own error says more than cairo's "error while writing to output stream".
    const auto check = [&](cairo_status_t status) {
        if (file.error != 0) throw std::system_error(file.error, std::generic_category(), path_to_utf8(target));
        if (status == CAIRO_STATUS_SUCCESS) return;
        check_fonts_still_readable(fonts);
        throw std::runtime_error(cairo_cause(status));
    };
    std::int64_t pages = 0;
    {
        // From here on the typesetter's thread alone uses the text context.
        RowTypesetter typesetter(std::move(rows), RowSetting{context.get(), prepare_style(TEXT_STYLE), &kept_fonts, {}, {}, {}});
        PageDrawer drawer(cr.get(), parts, settings, file, fonts);
        std::size_t laid_out = 0;
        flow_table(
            TABLE_SPACE - parts.heading_height(), row_count,
            [&](std::size_t) {
                ++laid_out;
                drawer.rows.push_back(typesetter.next());
                return FlowBlock{DATA_PADDING_VERTICAL, DATA_PADDING_VERTICAL, TEXT_STYLE.leading,
                                 drawer.rows.back().lines};
            },
            summary,
            [&](const FlowPage& page) {
                drawer.draw(page);
                check(cairo_status(cr.get()));
                // The share is that of the rows laid out; the summary's page comes after the last.
                if (progress) {
                    progress({drawer.page_index, row_count == 0 ? std::nullopt
                                                                : std::optional<double>(static_cast<double>(laid_out) /
                                                                                        static_cast<double>(row_count))});
                }
            });
        pages = drawer.page_index;
    }
    cr.reset();
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()));
    if (std::fclose(file.file.release()) != 0) throw std::system_error(errno, std::generic_category(), path_to_utf8(target));
    return pages;
}

}  // namespace ledvora::print

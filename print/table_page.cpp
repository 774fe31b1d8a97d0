/*
 * Draws one filled page of the table with cairo, and typesets the heading and summary that go into
 * it. The flow gives each piece's top measured from below the headings, and one array of column
 * edges gives the horizontal places for cells, clips and grid lines alike. Shading and grid are
 * painted first; the text is gathered in the caller's PageGlyphs and shown in one go at the end,
 * apart from cells whose ink leaves them. If cairo refuses that text, the same page can be
 * searched cell by cell for the cause.
 */
#include "print/table_page.hpp"

#include "base/utf8.hpp"
#include "print/book_form.hpp"
#include "print/cairo_causes.hpp"
#include "print/page_geometry.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace ledvora::print {

namespace {

// A running sum: edge c + 1 is edge c plus the width of column c, so column c lies between edges c
// and c + 1. The widths must add up to TABLE_WIDTH for the last column line to meet the ends of
// the row lines.
constexpr std::array<double, PRINT_COLUMN_COUNT + 1> column_edges()
{
    std::array<double, PRINT_COLUMN_COUNT + 1> edges{};
    edges[0] = TABLE_LEFT;
    for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) edges[c + 1] = edges[c] + PRINT_COLUMN_WIDTHS[c];
    return edges;
}

constexpr std::array<double, PRINT_COLUMN_COUNT + 1> EDGES = column_edges();

// A short mention of a row's inventory number for a message.
std::string quoted_number(std::string_view number)
{
    constexpr std::size_t shown = 40;
    const std::string clean = printable_text(number);
    std::string out;
    std::size_t pos = 0;
    // Counts code points, not bytes, so the cut cannot split a Cyrillic letter. Exactly 40
    // characters leave `pos` at the end and get no ellipsis; 41 show 40 and one.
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

void add_cell(PageGlyphs& glyphs, std::size_t column, const SetParagraph& cell, double top, double leading,
              int first_line, int end_line)
{
    add_paragraph(glyphs, cell, EDGES[column] + CELL_PADDING_SIDE, top, leading, first_line, end_line);
}

// A cell whose ink reaches outside it is shown on its own, clipped to its cell, so that it
// cannot draw over the heading or its neighbours; every other cell is shown with the page.
void draw_clipped_cell(cairo_t* cr, DrawingFonts* fonts, std::size_t column, const SetParagraph& cell,
                       const FlowPiece& piece, double piece_top)
{
    cairo_save(cr);
    cairo_rectangle(cr, EDGES[column], piece_top, EDGES[column + 1] - EDGES[column], piece.height);
    cairo_clip(cr);
    // A gathering of its own keeps the clip to this cell: the page's other text waits in the
    // caller's glyphs until the clip is gone.
    PageGlyphs alone;
    alone.fonts = fonts;
    add_cell(alone, column, cell, piece_top + DATA_PADDING_VERTICAL, TEXT_STYLE.leading, piece.first_line,
             piece.end_line);
    show_glyphs(alone, cr);
    cairo_restore(cr);
}

void draw_grid(cairo_t* cr, const BookParts& parts, const FlowPage& page, double body_top)
{
    // A line under every heading and data row, the column lines down to the last of them.
    const double right = TABLE_LEFT + TABLE_WIDTH;
    const auto across = [&](double y) {
        cairo_move_to(cr, TABLE_LEFT, y);
        cairo_line_to(cr, right, y);
    };
    across(TABLE_TOP);
    // The line under the second heading row is not drawn here: it comes from the first data piece,
    // whose top is 0, or from `bottom`, which stays at `body_top` when the page has no data rows.
    across(TABLE_TOP + parts.heading[0].height);
    double bottom = body_top;
    for (const FlowPiece& piece : page.pieces) {
        if (piece.summary) continue;
        across(body_top + piece.top);
        bottom = body_top + piece.top + piece.height;
    }
    across(bottom);
    for (const double x : EDGES) {
        cairo_move_to(cr, x, TABLE_TOP);
        cairo_line_to(cr, x, bottom);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, GRID_WIDTH);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_stroke(cr);
}

}  // namespace

HeadingRow heading_row(PangoContext* context, FontKeeper& fonts,
                       const std::array<std::string_view, PRINT_COLUMN_COUNT>& texts)
{
    const PreparedStyle style = prepare_style(HEAD_STYLE);
    HeadingRow row;
    std::size_t lines = 1;
    for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
        row.cells[c] = typeset_paragraph(context, style, texts[c], PRINT_COLUMN_WIDTHS[c] - 2 * CELL_PADDING_SIDE,
                                         fonts);
        // The tallest cell sets the row's height: cells of 1, 3 and 2 lines give three leadings
        // plus the two paddings.
        lines = std::max(lines, row.cells[c].lines.size());
    }
    row.height = 2 * HEADING_PADDING_VERTICAL + static_cast<double>(lines) * HEAD_STYLE.leading;
    return row;
}

SetParagraph summary_paragraph(PangoContext* context, FontKeeper& fonts, const std::array<std::string, 3>& lines)
{
    std::string text = printable_text(lines[0]) + "\n" + printable_text(lines[1]) + "\n";
    // A byte offset into the cleaned text, so it is taken after printable_text has run. If
    // cleaning leaves „ab“ and „cd“ as they are, the bold part starts at byte 6, after both line
    // breaks.
    const std::size_t bold_from = text.size();
    text += printable_text(lines[2]);
    return typeset_paragraph(context, prepare_style(SUMMARY_STYLE), text, SUMMARY_TEXT_WIDTH, fonts, bold_from);
}

void draw_table_page(cairo_t* cr, const BookParts& parts, const BookSettings& settings, const PageToDraw& page,
                     PageGlyphs& glyphs)
{
    paint_page_header(cr, BookPage{page.index, settings.start_page, settings.page_margin, settings.page_position,
                                   &parts.header});

    const double body_top = TABLE_TOP + parts.heading_height();
    // Shading goes down before the grid, or it would cover the inner half of the heading's lines.
    cairo_set_source_rgb(cr, 0xF5 / 255.0, 0xF5 / 255.0, 0xF5 / 255.0);
    cairo_rectangle(cr, TABLE_LEFT, TABLE_TOP, TABLE_WIDTH, parts.heading_height());
    cairo_fill(cr);
    draw_grid(cr, parts, page.page, body_top);

    double top = TABLE_TOP;
    for (const HeadingRow& row : parts.heading) {
        for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
            add_cell(glyphs, c, row.cells[c], top + HEADING_PADDING_VERTICAL, HEAD_STYLE.leading, 0,
                     std::numeric_limits<int>::max());
        }
        top += row.height;
    }
    for (const FlowPiece& piece : page.page.pieces) {
        const double piece_top = body_top + piece.top;
        if (piece.summary) {
            add_paragraph(glyphs, *parts.summary, TABLE_LEFT, piece_top + SUMMARY_PADDING_TOP, SUMMARY_STYLE.leading,
                          piece.first_line, piece.end_line);
            continue;
        }
        // `rows` holds just this page's rows: with first_row 120, row 122 is rows[2]. The summary
        // has no entry there, so it must be dealt with above.
        const TypesetRow& row = page.rows[piece.row - page.first_row];
        for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
            if (row.cells[c]->ink_outside) {
                draw_clipped_cell(cr, glyphs.fonts, c, *row.cells[c], piece, piece_top);
                continue;
            }
            add_cell(glyphs, c, *row.cells[c], piece_top + DATA_PADDING_VERTICAL, TEXT_STYLE.leading, piece.first_line,
                     piece.end_line);
        }
    }
    show_glyphs(glyphs, cr);
}

// Tries the data cells in page order, left to right, each as a whole paragraph even when the page
// shows part of it. Headings and summary are not tried. It returns normally when no cell fails
// alone, so the caller still has to report `status` itself.
void name_refused_cell(cairo_status_t status, const PageToDraw& page)
{
    for (const FlowPiece& piece : page.page.pieces) {
        if (piece.summary) continue;
        const TypesetRow& row = page.rows[piece.row - page.first_row];
        for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
            if (paragraph_draws(*row.cells[c])) continue;
            throw std::runtime_error(cairo_cause(status) + " (инвентарни број " + quoted_number(row.number) +
                                     ", колона " + column_name(c) + ")");
        }
    }
}

}  // namespace ledvora::print

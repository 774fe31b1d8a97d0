#pragma once
// One page of the book's table as cairo draws it: the painter's header, the shaded heading
// rows, the grid and the cells of the rows placed on it. Drawn from plain data, so that pages
// can be drawn on any thread.
#include "print/book_writer.hpp"
#include "print/page_glyphs.hpp"
#include "print/page_header.hpp"
#include "print/row_typesetter.hpp"
#include "print/table_flow.hpp"

#include <cairo.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ledvora::print {

struct HeadingRow {
    std::array<SetParagraph, PRINT_COLUMN_COUNT> cells;
    double height = 0;
};

HeadingRow heading_row(PangoContext* context, FontKeeper& fonts,
                       const std::array<std::string_view, PRINT_COLUMN_COUNT>& texts);

// The summary's paragraph: three lines, the last one bold.
SetParagraph summary_paragraph(PangoContext* context, FontKeeper& fonts, const std::array<std::string, 3>& lines);

// Everything drawn on the pages, laid out before the rows start to flow.
struct BookParts {
    std::array<HeadingRow, 2> heading;
    std::optional<SetParagraph> summary;
    HeaderText header;

    double heading_height() const { return heading[0].height + heading[1].height; }
};

// A page as the flow left it, with the rows it shows.
struct PageToDraw {
    std::int64_t index = 1;  // 1-based
    FlowPage page;
    std::size_t first_row = 0;     // the row of rows[0]
    std::vector<TypesetRow> rows;  // every row a piece of the page shows, from first_row on
};

// Draws the page on `cr` and shows it, gathering its text in `glyphs`, the drawing thread's own,
// which it leaves empty.
void draw_table_page(cairo_t* cr, const BookParts& parts, const BookSettings& settings, const PageToDraw& page,
                     PageGlyphs& glyphs);

// After cairo refused a page's text: fails naming the first cell of the page that cairo
// refuses on its own, since a page's cells are shown together.
void name_refused_cell(cairo_status_t status, const PageToDraw& page);

}  // namespace ledvora::print

#pragma once
// The text of one page, gathered per font and shown with one call for each font: far fewer
// drawing calls than one for every line of every cell. The characters travel with their
// glyphs, so that the text extracts as it was written. A thread that draws many pages keeps one
// collection for all of them: its runs' buffers, grown on the first pages, are used again.
#include "print/drawing_fonts.hpp"
#include "print/set_text.hpp"

#include <cairo.h>

#include <cstddef>
#include <vector>

namespace ledvora::print {

struct PageGlyphs {
    // The runs gathered are the first `forward_used` and `backward_used`; those after them are
    // buffers kept from earlier pages.
    std::vector<GlyphRun> forward;   // one run per font, left to right
    std::vector<GlyphRun> backward;  // right-to-left runs, each shown on its own
    std::size_t forward_used = 0;
    std::size_t backward_used = 0;
    DrawingFonts* fonts = nullptr;  // the drawing thread's twins to show the runs in; none: the runs' own fonts
};

// Adds lines [first_line, end_line) of a paragraph whose left edge is at x, the first line's
// box at `top`, each further line `leading` lower.
void add_paragraph(PageGlyphs& page, const SetParagraph& paragraph, double x, double top, double leading,
                   int first_line, int end_line);

// Adds one line with its left edge at x and its baseline at y.
void add_line(PageGlyphs& page, const SetLine& line, double x, double baseline);

// Shows everything gathered, in the current source, and empties the collection (keeping its buffers).
void show_glyphs(PageGlyphs& page, cairo_t* cr);
// The same in black, leaving the current source as it was.
void show_glyphs_black(PageGlyphs& page, cairo_t* cr);

// Whether cairo accepts the paragraph drawn alone, on a PDF page that is thrown away: a page
// that failed finds the cell at fault this way, since a page's cells are shown together.
bool paragraph_draws(const SetParagraph& paragraph);

}  // namespace ledvora::print

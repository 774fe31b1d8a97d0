#pragma once
// The text of one page, gathered per font and shown with one call for each font: far fewer
// drawing calls than one for every line of every cell. The characters travel with their
// glyphs, so that the text extracts as it was written.
#include <cairo.h>
#include <pango/pango.h>

#include <string>
#include <vector>

namespace ledvora {

struct FontGlyphs {
    cairo_scaled_font_t* font = nullptr;  // referenced
    std::vector<cairo_glyph_t> glyphs;
    std::string text;
    std::vector<cairo_text_cluster_t> clusters;
};

struct PageGlyphs {
    std::vector<FontGlyphs> fonts;

    PageGlyphs() = default;
    PageGlyphs(const PageGlyphs&) = delete;
    PageGlyphs& operator=(const PageGlyphs&) = delete;
    ~PageGlyphs();
};

// Adds one laid-out line with its left edge at x and its baseline at y. A line that pango
// must draw itself (glyphs the fonts lack, shown as boxes; right-to-left runs) is drawn at once.
void add_line(PageGlyphs& glyphs, cairo_t* cr, PangoLayoutLine* line, double x, double baseline);

// Shows everything gathered, in the current source, and empties the collection.
void show_glyphs(PageGlyphs& glyphs, cairo_t* cr);

}  // namespace ledvora

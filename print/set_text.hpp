#pragma once
// Laid-out text as plain data: the glyphs of each line with their fonts, their positions and
// the characters they show. Made once from a pango layout, drawn with cairo alone, so that it
// can be drawn on another thread than the one that laid it out.
#include <cairo.h>
#include <pango/pango.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ledvora::print {

struct GlyphRun {
    cairo_scaled_font_t* font = nullptr;  // kept alive by the book's FontKeeper
    std::vector<cairo_glyph_t> glyphs;    // x from the line's left edge, y from its baseline
    std::string text;                     // the characters the glyphs show
    std::vector<cairo_text_cluster_t> clusters;
    bool backward = false;  // right to left: glyphs in visual order, clusters in the text's order
};

struct SetLine {
    double x = 0;         // the line's left edge, from the paragraph's left edge
    double baseline = 0;  // from the top of the line's box
    double width = 0;
    std::vector<GlyphRun> runs;
};

struct SetParagraph {
    std::vector<SetLine> lines;
    // Some glyph's ink reaches well outside the paragraph's box (a letter with many combining
    // marks): the paragraph must be drawn clipped to its cell.
    bool ink_outside = false;
};

// The scaled fonts that glyph runs point to, each referenced once for the whole book: one for
// each face and size, whichever thread's font map found it, so that the runs of every thread
// are drawn with the same font and each page shows them together. A keeper is used by one
// thread at a time; keepers made with for_another_thread share their fonts across threads.
class FontKeeper {
public:
    FontKeeper();
    FontKeeper(const FontKeeper&) = delete;
    FontKeeper& operator=(const FontKeeper&) = delete;
    ~FontKeeper();

    // A keeper of the same fonts, for another thread and its font map.
    std::unique_ptr<FontKeeper> for_another_thread() const;
    // The book's scaled font for what pango chose; nullptr when it is no cairo font.
    cairo_scaled_font_t* keep(PangoFont* font);

private:
    struct Shared;
    explicit FontKeeper(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
    // The fonts this keeper has seen, each referenced so that its address stays its own.
    std::vector<std::pair<PangoFont*, cairo_scaled_font_t*>> seen_;
};

// The lines of a laid-out paragraph. A glyph that the font lacks becomes the font's own
// missing-glyph box (glyph 0).
SetParagraph set_paragraph(PangoLayout* layout, FontKeeper& fonts);

}  // namespace ledvora::print

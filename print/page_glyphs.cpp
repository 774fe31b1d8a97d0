/*
 * Text is gathered into a PageGlyphs first and drawn afterwards. add_paragraph places each line
 * and hands it to add_line, which moves the glyphs to page positions, joining left-to-right runs
 * of the same font and keeping right-to-left runs apart. show_glyphs then draws the forward runs
 * before the backward ones and resets the counts, ready for the next page. paragraph_draws takes
 * the same path into a throwaway PDF.
 */
#include "print/page_glyphs.hpp"

#include "print/gobject_ptr.hpp"

#include <cairo-pdf.h>

#include <algorithm>

namespace ledvora::print {

namespace {

// The next run of `runs` after the `used` ones, emptied for `font`: a buffer kept from an
// earlier page when there is one.
GlyphRun& new_run(std::vector<GlyphRun>& runs, std::size_t& used, cairo_scaled_font_t* font, bool backward)
{
    // The reference returned holds only until the next run is added, since growing the vector can
    // move its elements.
    if (used == runs.size()) runs.emplace_back();
    GlyphRun& run = runs[used++];
    run.font = font;
    run.glyphs.clear();
    run.text.clear();
    run.clusters.clear();
    run.backward = backward;
    return run;
}

GlyphRun& run_for(PageGlyphs& page, cairo_scaled_font_t* font)
{
    // Only the runs in use are searched: a kept buffer past them may still carry the same font
    // with an earlier page's glyphs.
    const auto end = page.forward.begin() + static_cast<std::ptrdiff_t>(page.forward_used);
    const auto found = std::find_if(page.forward.begin(), end,
                                    [font](const GlyphRun& run) { return run.font == font; });
    if (found != end) return *found;
    return new_run(page.forward, page.forward_used, font, false);
}

void append_glyphs(GlyphRun& to, const GlyphRun& from, double x, double baseline)
{
    const std::size_t at = to.glyphs.size();
    to.glyphs.insert(to.glyphs.end(), from.glyphs.begin(), from.glyphs.end());
    for (std::size_t i = at; i < to.glyphs.size(); ++i) {
        to.glyphs[i].x += x;
        to.glyphs[i].y += baseline;
    }
    // Clusters hold byte and glyph counts, not positions, so they join unchanged as long as text,
    // glyphs and clusters are appended in the same order.
    to.text += from.text;
    to.clusters.insert(to.clusters.end(), from.clusters.begin(), from.clusters.end());
}

void show(cairo_t* cr, const GlyphRun& run, DrawingFonts* fonts)
{
    if (run.glyphs.empty() && run.text.empty()) return;
    cairo_set_scaled_font(cr, fonts != nullptr ? fonts->twin(run.font) : run.font);
    cairo_show_text_glyphs(cr, run.text.data(), static_cast<int>(run.text.size()), run.glyphs.data(),
                           static_cast<int>(run.glyphs.size()), run.clusters.data(),
                           static_cast<int>(run.clusters.size()),
                           run.backward ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t{});
}

cairo_status_t discard(void*, const unsigned char*, unsigned int)
{
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void add_line(PageGlyphs& page, const SetLine& line, double x, double baseline)
{
    for (const GlyphRun& run : line.runs) {
        if (!run.font) continue;
        // The backward flag covers a whole cairo call and pairs clusters with glyphs from the end,
        // so two joined backward runs would match the first one's text to the second one's glyphs.
        if (run.backward) {
            append_glyphs(new_run(page.backward, page.backward_used, run.font, true), run, x, baseline);
        } else {
            append_glyphs(run_for(page, run.font), run, x, baseline);
        }
    }
}

void add_paragraph(PageGlyphs& page, const SetParagraph& paragraph, double x, double top, double leading,
                   int first_line, int end_line)
{
    const int last = std::min(end_line, static_cast<int>(paragraph.lines.size()));
    for (int index = std::max(first_line, 0); index < last; ++index) {
        const SetLine& line = paragraph.lines[static_cast<std::size_t>(index)];
        add_line(page, line, x + line.x, top + (index - first_line) * leading + line.baseline);
    }
}

void show_glyphs(PageGlyphs& page, cairo_t* cr)
{
    for (std::size_t i = 0; i < page.forward_used; ++i) show(cr, page.forward[i], page.fonts);
    for (std::size_t i = 0; i < page.backward_used; ++i) show(cr, page.backward[i], page.fonts);
    page.forward_used = 0;
    page.backward_used = 0;
}

void show_glyphs_black(PageGlyphs& page, cairo_t* cr)
{
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    show_glyphs(page, cr);
    cairo_restore(cr);
}

bool paragraph_draws(const SetParagraph& paragraph)
{
    const CairoSurfacePtr surface(cairo_pdf_surface_create_for_stream(discard, nullptr, 100, 100));
    const CairoPtr cr(cairo_create(surface.get()));
    PageGlyphs glyphs;
    add_paragraph(glyphs, paragraph, 0, 0, 10, 0, static_cast<int>(paragraph.lines.size()));
    show_glyphs(glyphs, cr.get());
    cairo_show_page(cr.get());
    const bool drawn = cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
    // Finishing writes out what cairo has held back, the fonts among them, so the surface's status
    // is read only after it.
    cairo_surface_finish(surface.get());
    return drawn && cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace ledvora::print

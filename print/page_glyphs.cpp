#include "print/page_glyphs.hpp"

#include <pango/pangocairo.h>

#include <algorithm>

namespace ledvora {

namespace {

// True when every run is left-to-right with a font of its own and every glyph is one the
// font has.
bool plain_glyphs(PangoLayoutLine* line)
{
    for (GSList* run = line->runs; run; run = run->next) {
        const auto* item = static_cast<PangoGlyphItem*>(run->data);
        const PangoAnalysis& analysis = item->item->analysis;
        if (!analysis.font || !PANGO_IS_CAIRO_FONT(analysis.font) || analysis.level % 2 != 0) return false;
        for (int g = 0; g < item->glyphs->num_glyphs; ++g) {
            const PangoGlyph glyph = item->glyphs->glyphs[g].glyph;
            if (glyph != PANGO_GLYPH_EMPTY && (glyph & PANGO_GLYPH_UNKNOWN_FLAG)) return false;
        }
    }
    return true;
}

FontGlyphs& glyphs_of(PageGlyphs& glyphs, cairo_scaled_font_t* font)
{
    const auto found = std::find_if(glyphs.fonts.begin(), glyphs.fonts.end(),
                                    [font](const FontGlyphs& entry) { return entry.font == font; });
    if (found != glyphs.fonts.end()) return *found;
    glyphs.fonts.push_back(FontGlyphs{cairo_scaled_font_reference(font), {}, {}, {}});
    return glyphs.fonts.back();
}

}  // namespace

PageGlyphs::~PageGlyphs()
{
    for (FontGlyphs& entry : fonts) cairo_scaled_font_destroy(entry.font);
}

void add_line(PageGlyphs& glyphs, cairo_t* cr, PangoLayoutLine* line, double x, double baseline)
{
    if (!plain_glyphs(line)) {
        cairo_move_to(cr, x, baseline);
        pango_cairo_show_layout_line(cr, line);
        return;
    }
    const char* text = pango_layout_get_text(line->layout);
    double pen = x;
    for (GSList* run = line->runs; run; run = run->next) {
        auto* item = static_cast<PangoGlyphItem*>(run->data);
        FontGlyphs& out = glyphs_of(glyphs, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->item->analysis.font)));
        const PangoGlyphInfo* infos = item->glyphs->glyphs;
        PangoGlyphItemIter cluster;
        for (gboolean more = pango_glyph_item_iter_init_start(&cluster, item, text); more;
             more = pango_glyph_item_iter_next_cluster(&cluster)) {
            int shown = 0;
            for (int g = cluster.start_glyph; g < cluster.end_glyph; ++g) {
                const PangoGlyphInfo& info = infos[g];
                if (info.glyph != PANGO_GLYPH_EMPTY) {
                    out.glyphs.push_back(cairo_glyph_t{info.glyph,
                                                       pen + static_cast<double>(info.geometry.x_offset) / PANGO_SCALE,
                                                       baseline + static_cast<double>(info.geometry.y_offset) / PANGO_SCALE});
                    ++shown;
                }
                pen += static_cast<double>(info.geometry.width) / PANGO_SCALE;
            }
            const int bytes = cluster.end_index - cluster.start_index;
            if (bytes == 0 && shown == 0) continue;
            out.text.append(text + cluster.start_index, static_cast<std::size_t>(bytes));
            out.clusters.push_back(cairo_text_cluster_t{bytes, shown});
        }
    }
}

void show_glyphs(PageGlyphs& glyphs, cairo_t* cr)
{
    for (FontGlyphs& entry : glyphs.fonts) {
        if (!entry.glyphs.empty()) {
            cairo_set_scaled_font(cr, entry.font);
            cairo_show_text_glyphs(cr, entry.text.data(), static_cast<int>(entry.text.size()), entry.glyphs.data(),
                                   static_cast<int>(entry.glyphs.size()), entry.clusters.data(),
                                   static_cast<int>(entry.clusters.size()), cairo_text_cluster_flags_t{});
        }
        cairo_scaled_font_destroy(entry.font);
    }
    glyphs.fonts.clear();
}

}  // namespace ledvora

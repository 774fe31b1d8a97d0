/*
 * Copies a pango layout into lines, runs, glyphs and text clusters that need no further call to
 * pango. set_paragraph walks the lines and their runs from left to right, and set_run converts one
 * run, asking the keeper for its font. A keeper answers from its own list without a lock, and
 * turns to the locked list it shares with other keepers when it meets a new PangoFont. Runs hold
 * bare font pointers, so a keeper that shares the list must outlive the last drawing of the
 * paragraphs.
 */
#include "print/set_text.hpp"

#include "print/gobject_ptr.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <mutex>

namespace ledvora::print {

namespace {

double points(int pango_units)
{
    return static_cast<double>(pango_units) / PANGO_SCALE;
}

GlyphRun set_run(PangoGlyphItem* item, const char* text, double x, FontKeeper& fonts)
{
    GlyphRun run;
    run.font = fonts.keep(item->item->analysis.font);
    run.backward = item->item->analysis.level % 2 != 0;
    const PangoGlyphString* glyphs = item->glyphs;
    // Sized once: many of these are kept for the book's repeating texts.
    run.glyphs.reserve(static_cast<std::size_t>(glyphs->num_glyphs));
    run.clusters.reserve(static_cast<std::size_t>(glyphs->num_glyphs));
    double pen = x;
    for (int g = 0; g < glyphs->num_glyphs; ++g) {
        const PangoGlyphInfo& info = glyphs->glyphs[g];
        // An empty glyph is not drawn, but its width still moves the pen, so the glyphs after it
        // keep their places.
        if (info.glyph != PANGO_GLYPH_EMPTY) {
            const unsigned long glyph = (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) ? 0 : info.glyph;
            run.glyphs.push_back(
                cairo_glyph_t{glyph, pen + points(info.geometry.x_offset), points(info.geometry.y_offset)});
        }
        pen += points(info.geometry.width);
    }
    PangoGlyphItemIter cluster;
    for (gboolean more = pango_glyph_item_iter_init_start(&cluster, item, text); more;
         more = pango_glyph_item_iter_next_cluster(&cluster)) {
        const int from = std::min(cluster.start_glyph, cluster.end_glyph);
        const int to = std::max(cluster.start_glyph, cluster.end_glyph);
        // Right to left, the cluster's glyphs run down from start_glyph to just above end_glyph.
        const int low = run.backward ? from + 1 : from;
        // In a backward run of three glyphs, a first cluster with start_glyph 2 and end_glyph 1
        // gives low 2 and high 3, which is glyph 2 alone.
        const int high = run.backward ? to + 1 : to;
        // The count must agree with the glyphs pushed above, so empty ones are left out here too.
        int shown = 0;
        for (int g = low; g < high; ++g) shown += glyphs->glyphs[g].glyph != PANGO_GLYPH_EMPTY;
        const int bytes = cluster.end_index - cluster.start_index;
        // cairo rejects a cluster that covers neither bytes nor glyphs.
        if (bytes == 0 && shown == 0) continue;
        run.text.append(text + cluster.start_index, static_cast<std::size_t>(bytes));
        run.clusters.push_back(cairo_text_cluster_t{bytes, shown});
    }
    return run;
}

}  // namespace

// The fonts kept for the book, by the description of the face and size pango chose.
struct FontKeeper::Shared {
    std::mutex mutex;
    std::vector<std::pair<std::string, cairo_scaled_font_t*>> fonts;

    Shared() = default;
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
    // Runs when the last keeper that shares the list goes, and gives back the one reference taken
    // for each font in keep.
    ~Shared()
    {
        for (const auto& kept : fonts) cairo_scaled_font_destroy(kept.second);
    }
};

FontKeeper::FontKeeper() : shared_(std::make_shared<Shared>()) {}

FontKeeper::FontKeeper(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

FontKeeper::~FontKeeper()
{
    for (const auto& font : seen_) g_object_unref(font.first);
}

// The new keeper starts with an empty seen_ and fills it from its own thread, so that list needs
// no lock.
std::unique_ptr<FontKeeper> FontKeeper::for_another_thread() const
{
    return std::unique_ptr<FontKeeper>(new FontKeeper(shared_));
}

cairo_scaled_font_t* FontKeeper::keep(PangoFont* font)
{
    if (!font || !PANGO_IS_CAIRO_FONT(font)) return nullptr;
    for (const auto& known : seen_) {
        if (known.first == font) return known.second;
    }
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (!scaled) return nullptr;
    // Another font map has its own PangoFont for the same face and size, so the shared list is
    // searched by description, not by address.
    FontDescriptionPtr description(pango_font_describe_with_absolute_size(font));
    const std::unique_ptr<char, decltype(&g_free)> name(pango_font_description_to_string(description.get()), g_free);
    cairo_scaled_font_t* kept = nullptr;
    {
        // Search and insertion stay under one lock; otherwise two threads could each add a font
        // under the same description.
        const std::lock_guard lock(shared_->mutex);
        for (const auto& known : shared_->fonts) {
            if (known.first == name.get()) kept = known.second;
        }
        if (!kept) {
            // The list's own reference keeps the scaled font alive after the PangoFont it came
            // from is gone.
            kept = cairo_scaled_font_reference(scaled);
            shared_->fonts.emplace_back(name.get(), kept);
        }
    }
    seen_.emplace_back(PANGO_FONT(g_object_ref(font)), kept);
    return kept;
}

SetParagraph set_paragraph(PangoLayout* layout, FontKeeper& fonts)
{
    SetParagraph paragraph;
    const char* text = pango_layout_get_text(layout);
    {
        // Within less than a cell's padding of the paragraph's box, ink stays inside its cell.
        constexpr int tolerance = 2 * PANGO_SCALE;
        PangoRectangle ink;
        PangoRectangle box;
        pango_layout_get_extents(layout, &ink, &box);
        const int width = pango_layout_get_width(layout);
        // A negative width means that the layout does not wrap, so the right edge is taken from
        // the text's own box.
        const int right = width >= 0 ? width : box.x + box.width;
        paragraph.ink_outside = ink.width > 0 && ink.height > 0 &&
                                (ink.y < box.y - tolerance || ink.y + ink.height > box.y + box.height + tolerance ||
                                 ink.x < -tolerance || ink.x + ink.width > right + tolerance);
    }
    paragraph.lines.reserve(static_cast<std::size_t>(pango_layout_get_line_count(layout)));
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    // Even an empty text has one line, so the body can run before the iterator is first moved on.
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        SetLine line;
        line.x = points(logical.x);
        // Both values count from the top of the layout: a baseline at 30 points in a line whose
        // top is at 20 gives 10.
        line.baseline = points(pango_layout_iter_get_baseline(iter) - logical.y);
        line.width = points(logical.width);
        double pen = 0;
        GSList* const runs = pango_layout_iter_get_line_readonly(iter)->runs;
        line.runs.reserve(g_slist_length(runs));
        for (GSList* run = runs; run; run = run->next) {
            auto* item = static_cast<PangoGlyphItem*>(run->data);
            line.runs.push_back(set_run(item, text, pen, fonts));
            pen += points(pango_glyph_string_get_width(item->glyphs));
        }
        paragraph.lines.push_back(std::move(line));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return paragraph;
}

}  // namespace ledvora::print

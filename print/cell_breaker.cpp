#include "print/cell_breaker.hpp"

#include "base/unicode.hpp"
#include "print/script_runs.hpp"
#include "print/shaped_glyphs.hpp"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ledvora::print {

namespace {

int pango_units(double points)
{
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

// A piece of one script run still to be set: the whole run, or what a break left of it.
struct Item {
    int whole = -1;  // the run's shaping made whole, while the item is the whole run
    std::uint32_t byte_start = 0;
    std::uint32_t byte_end = 0;
    int char_start = 0;
    int char_count = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    hb_language_t language = nullptr;
    PangoLanguage* pango_language = nullptr;
};

struct Piece {
    Item item;
    ShapedGlyphs glyphs;
};

// How much of an item a line takes.
enum class Fit { All, Empty, Some, None };

// The ink of a paragraph's glyphs, in pango units from its top left corner.
struct Ink {
    bool any = false;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Ink this far outside the cell's box is drawn clipped, as the pango path judges by its extents.
constexpr int INK_TOLERANCE = 2 * PANGO_SCALE;

}  // namespace

struct CellBreaker::Breaker {
    Breaker(PangoContext* context, const PreparedStyle& style, FontKeeper& fonts)
        : font(pango_context_load_font(context, style.font.get())),
          hb_font(pango_font_get_hb_font(font.get())),
          scaled(fonts.keep(font.get())),
          buffer(hb_buffer_create()),
          serbian(pango_language_from_string("sr")),
          centred(style.style.centred)
    {
        // The baseline within a line's box is one for the font and the leading: pango's own.
        const GObjectPtr<PangoLayout> layout = styled_layout(context, style, 100);
        baseline = typeset_in(layout.get(), "x", fonts).lines.at(0).baseline;
        baseline_units = pango_units(baseline);
        leading_units = pango_units(style.style.leading);
    }
    Breaker(const Breaker&) = delete;
    Breaker& operator=(const Breaker&) = delete;
    ~Breaker() { hb_buffer_destroy(buffer); }

    GObjectPtr<PangoFont> font;
    hb_font_t* hb_font;  // the font's own, alive as long as it
    cairo_scaled_font_t* scaled;
    hb_buffer_t* buffer;
    PangoLanguage* serbian;
    bool centred;
    double baseline = 0;
    int baseline_units = 0;
    int leading_units = 0;

    // Characters below U+10000 already found plain: left to right, no emoji, in the font.
    std::vector<bool> plain = std::vector<bool>(0x10000, false);
    std::map<int, std::pair<hb_language_t, PangoLanguage*>> languages;
    std::map<PangoLanguage*, int> near_end_margins;
    std::vector<hb_glyph_extents_t> extents;
    std::vector<bool> extents_known;

    // The cell being set.
    std::string cleaned;
    std::string_view text;
    std::vector<char32_t> chars;
    std::vector<std::uint32_t> byte_of;  // each character's first byte, and the text's end
    std::vector<PangoLogAttr> attrs;
    std::vector<ShapedGlyphs> whole_runs;
    std::vector<ScriptRun> runs;
    std::deque<Item> items;
    Ink ink;
    int line_top = 0;

    // What the line being filled knows of the item it has come to.
    int remaining = 0;
    int start_offset = 0;  // the item's first character in the text
    bool have_glyphs = false;
    ShapedGlyphs glyphs;  // the item's shaping, once the line has come to it
    std::vector<int> char_widths;
    int char_widths_offset = 0;  // where the item starts within the shaping's characters

    std::optional<SetParagraph> set(std::string_view raw, double width_points);

    bool read_characters();
    void split_into_items();
    std::pair<hb_language_t, PangoLanguage*> language_for(int script);
    int near_end_margin(PangoLanguage* language);

    ShapedGlyphs shape(const Item& item) const
    {
        return shape_glyphs(hb_font, buffer, text,
                            ShapeRequest{item.byte_start, item.byte_end, item.script, item.language});
    }
    ShapedGlyphs piece_of_item(const Item& item);
    Item split_off(Item& item, int count) const;
    void take_up(Item& item);
    Fit take_break(std::vector<Piece>& line, Item& item, int count, std::optional<ShapedGlyphs> measured);
    void add_item(std::vector<Piece>& line, const Item& item, bool last);
    Fit fill_with_item(std::vector<Piece>& line, bool force_fit, bool no_break_at_end, bool last_item);
    std::vector<Piece> fill_line(int width);
    void zero_final_space(Piece& piece) const;

    bool can_break_at(int offset, bool between_characters) const
    {
        if (offset == static_cast<int>(chars.size())) return true;
        const PangoLogAttr& attr = attrs[static_cast<std::size_t>(offset)];
        return between_characters ? attr.is_char_break : attr.is_line_break;
    }
    bool can_break_within(int start, int count, bool at_start) const
    {
        for (int i = at_start ? 0 : 1; i < count; ++i) {
            if (can_break_at(start + i, false)) return true;
        }
        return false;
    }
    bool is_white(int offset) const { return attrs[static_cast<std::size_t>(offset)].is_white; }
    // The first byte of character `offset`, or the text's end for the one past the last.
    std::uint32_t byte_at(int offset) const { return byte_of[static_cast<std::size_t>(offset)]; }
    // The width of character k of the item being filled, in the item's shaping.
    int char_width(int k) const
    {
        const int at = char_widths_offset + k;
        return char_widths[static_cast<std::size_t>(at)];
    }
    // A white character before a break takes no room at the line's end.
    int break_extra_width(int count) const
    {
        if (count > 0 && is_white(start_offset + count - 1)) {
            return -char_width(count - 1);
        }
        return 0;
    }

    SetParagraph one_line(int width);
    SetLine set_line(const std::vector<Piece>& pieces);  // left to right from the line's start
    SetParagraph all_lines(int width);
    GlyphRun set_run(const Piece& piece, int x);
    const hb_glyph_extents_t& glyph_extents(hb_codepoint_t glyph);
    void add_ink(hb_codepoint_t glyph, int x, int y_offset);
    bool ink_outside(int width, std::size_t lines) const
    {
        const int height = static_cast<int>(lines) * leading_units;
        return ink.any && (ink.top < -INK_TOLERANCE || ink.bottom > height + INK_TOLERANCE ||
                           ink.left < -INK_TOLERANCE || ink.right > width + INK_TOLERANCE);
    }
};

CellBreaker::CellBreaker(PangoContext* context, const PreparedStyle& style, FontKeeper& fonts)
    : breaker_(std::make_unique<Breaker>(context, style, fonts))
{
}

CellBreaker::~CellBreaker() = default;

std::optional<SetParagraph> CellBreaker::set(std::string_view text, double width)
{
    return breaker_->set(text, width);
}

std::optional<SetParagraph> CellBreaker::Breaker::set(std::string_view raw, double width_points)
{
    if (raw.empty()) return SetParagraph{};
    if (centred || raw.size() > LAYOUT_PIECE_BYTES || !scaled) return std::nullopt;
    if (printable_as_is(raw)) {
        text = raw;
    } else {
        cleaned = printable_text(raw);
        text = cleaned;
    }
    if (!read_characters()) return std::nullopt;
    ink = Ink{};
    line_top = 0;
    split_into_items();
    whole_runs.clear();
    const int width = pango_units(width_points);
    int total = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        whole_runs.push_back(shape(items[i]));
        items[i].whole = static_cast<int>(i);
        total += whole_runs.back().width;
    }
    if (total <= width) return one_line(width);
    attrs.assign(chars.size() + 1, PangoLogAttr{});
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, serbian, attrs.data(),
                        static_cast<int>(attrs.size()));
    return all_lines(width);
}

bool CellBreaker::Breaker::read_characters()
{
    chars.clear();
    byte_of.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        byte_of.push_back(static_cast<std::uint32_t>(at));
        const gunichar c = g_utf8_get_char(text.data() + at);
        at += static_cast<std::size_t>(g_unichar_to_utf8(c, nullptr));
        chars.push_back(c);
        // Tabs, line breaks and other controls take pango's own handling.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029) return false;
        if (c < plain.size() && plain[c]) continue;
        if (asks_for_direction(c) || asks_for_emoji(c)) return false;
        // A hyphenation point pango shows as a hyphen where a line ends. The marks and signs of
        // the right-to-left scripts' blocks (Hebrew to Arabic Extended, their presentation
        // forms), whose letters ask for a direction, shape alone otherwise than cut from a run.
        if (c == 0x2027 || (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
            (c >= 0xFE70 && c <= 0xFEFF)) {
            return false;
        }
        // A character the font lacks would be taken from another font, or shown as pango's own
        // box, as wide as pango makes it, where HarfBuzz shows the font's missing glyph; only a
        // space the font lacks both set as a space.
        hb_codepoint_t glyph = 0;
        if (!hb_font_get_nominal_glyph(hb_font, c, &glyph) && g_unichar_type(c) != G_UNICODE_SPACE_SEPARATOR) {
            return false;
        }
        if (c < plain.size()) plain[c] = true;
    }
    byte_of.push_back(static_cast<std::uint32_t>(text.size()));
    return true;
}

std::pair<hb_language_t, PangoLanguage*> CellBreaker::Breaker::language_for(int script)
{
    const auto found = languages.find(script);
    if (found != languages.end()) return found->second;
    // The text's language where it is written in the script, else the script's own sample
    // language, as pango's itemizer chooses.
    PangoLanguage* language = serbian;
    if (!pango_language_includes_script(serbian, static_cast<PangoScript>(script))) {
        language = pango_script_get_sample_language(static_cast<PangoScript>(script));
        if (!language) language = pango_language_from_string("xx");
    }
    const std::pair chosen{hb_language_from_string(pango_language_to_string(language), -1), language};
    languages.emplace(script, chosen);
    return chosen;
}

void CellBreaker::Breaker::split_into_items()
{
    items.clear();
    script_runs(chars, runs);
    for (const ScriptRun& run : runs) {
        Item item;
        item.char_start = run.char_start;
        item.char_count = run.char_count;
        item.byte_start = byte_at(run.char_start);
        item.byte_end = byte_at(run.char_start + run.char_count);
        item.script = hb_script_from_iso15924_tag(g_unicode_script_to_iso15924(run.script));
        std::tie(item.language, item.pango_language) = language_for(run.script);
        items.push_back(item);
    }
}

int CellBreaker::Breaker::near_end_margin(PangoLanguage* language)
{
    const auto found = near_end_margins.find(language);
    if (found != near_end_margins.end()) return found->second;
    PangoFontMetrics* metrics = pango_font_get_metrics(font.get(), language);
    const int margin = pango_font_metrics_get_approximate_char_width(metrics) * 3;
    pango_font_metrics_unref(metrics);
    near_end_margins.emplace(language, margin);
    return margin;
}

ShapedGlyphs CellBreaker::Breaker::piece_of_item(const Item& item)
{
    if (have_glyphs) {
        if (std::optional<ShapedGlyphs> cut = cut_glyphs(glyphs, item.byte_start, item.byte_end))
            return std::move(*cut);
    }
    return shape(item);
}

Item CellBreaker::Breaker::split_off(Item& item, int count) const
{
    Item first = item;
    first.char_count = count;
    first.byte_end = byte_at(item.char_start + count);
    item.whole = -1;
    item.char_start += count;
    item.char_count -= count;
    item.byte_start = first.byte_end;
    return first;
}

void CellBreaker::Breaker::take_up(Item& item)
{
    if (have_glyphs) return;
    glyphs = item.whole >= 0 ? std::move(whole_runs[static_cast<std::size_t>(item.whole)]) : shape(item);
    item.whole = -1;
    character_widths(glyphs, byte_of, item.char_start, item.char_count, char_widths);
    char_widths_offset = 0;
    have_glyphs = true;
}

void CellBreaker::Breaker::add_item(std::vector<Piece>& line, const Item& item, bool last)
{
    if (last && char_widths_offset == 0 && have_glyphs) {
        line.push_back(Piece{item, std::move(glyphs)});
    } else {
        line.push_back(Piece{item, piece_of_item(item)});
    }
    if (last) have_glyphs = false;
}

Fit CellBreaker::Breaker::take_break(std::vector<Piece>& line, Item& item, int count,
                                     std::optional<ShapedGlyphs> measured)
{
    if (count == item.char_count) {
        add_item(line, item, true);
        items.pop_front();
        return Fit::All;
    }
    if (count == 0) return Fit::Empty;
    const Item first = split_off(item, count);
    if (measured) {
        line.push_back(Piece{first, std::move(*measured)});
    } else {
        add_item(line, first, false);
    }
    char_widths_offset += count;
    return Fit::Some;
}

// As much of the first item as the line has room for. The characters' widths judge the break
// opportunities far from the line's end; those near it are measured by shaping the item up to
// them, since kerning and joining make the sum differ from the shaped width there.
Fit CellBreaker::Breaker::fill_with_item(std::vector<Piece>& line, bool force_fit, bool no_break_at_end, bool last_item)
{
    Item& item = items.front();
    take_up(item);
    const int count = item.char_count;
    int width = 0;
    for (int k = 0; k < count; ++k) width += char_width(k);
    int extra = !no_break_at_end && can_break_at(start_offset + count, false) ? break_extra_width(count) : 0;
    if ((width + extra <= remaining || (count == 1 && line.empty())) && !no_break_at_end) {
        ShapedGlyphs whole = char_widths_offset == 0 ? glyphs : piece_of_item(item);
        const int shaped = whole.width;
        if (shaped + extra <= remaining || (count == 1 && line.empty())) {
            line.push_back(Piece{item, std::move(whole)});
            have_glyphs = false;
            remaining = std::max(remaining - shaped, 0);
            items.pop_front();
            return Fit::All;
        }
        // The item, once shaped, is as wide as its shaping says: the search for a break starts
        // from that, not from the characters' sum.
        width = shaped;
    }
    const int item_width = width;
    const int item_extra = extra;
    int break_count = count;
    int break_width = width;
    int break_extra = extra;
    std::optional<ShapedGlyphs> break_glyphs;
    const int margin = near_end_margin(item.pango_language);
    bool between_characters = false;
    for (;;) {
        width = 0;
        for (int k = 0; k < (no_break_at_end ? count : count + 1); ++k) {
            extra = break_extra_width(k);
            if (std::min(width + extra, width) > remaining + margin && break_count < count) break;
            if (can_break_at(start_offset + k, between_characters) && (k > 0 || !line.empty())) {
                if (k == 0 || width + extra < remaining - margin) {
                    break_count = k;
                    break_width = width;
                    break_extra = extra;
                } else {
                    Item up_to = item;
                    up_to.char_count = k;
                    up_to.byte_end = byte_at(item.char_start + k);
                    ShapedGlyphs measured = k == count && char_widths_offset == 0 ? glyphs : piece_of_item(up_to);
                    const int measured_width = measured.width;
                    extra = k > 0 && (k < count || !last_item) && is_white(start_offset + k - 1) ? -char_width(k - 1)
                                                                                                 : 0;
                    if (break_count == count || measured_width + extra <= remaining ||
                        measured_width + extra < break_width + break_extra) {
                        break_count = k;
                        break_width = measured_width;
                        break_extra = extra;
                        break_glyphs = std::move(measured);
                    }
                }
            }
            if (k < count) width += char_width(k);
        }
        // A word longer than the line breaks between its characters.
        if (force_fit && break_width + break_extra > remaining && !between_characters) {
            between_characters = true;
            break_count = count;
            break_width = item_width;
            break_extra = item_extra;
            break_glyphs.reset();
            continue;
        }
        break;
    }
    if (force_fit || break_width + break_extra <= remaining) {
        if (remaining >= 0) remaining = std::max(remaining - (break_width + break_extra), 0);
        return take_break(line, item, break_count, std::move(break_glyphs));
    }
    have_glyphs = false;
    return Fit::None;
}

// One line's pieces; what is left of the items stays for the next line.
std::vector<Piece> CellBreaker::Breaker::fill_line(int width)
{
    std::vector<Piece> line;
    remaining = width;
    // The last item set whole that could be broken within: where the line goes back to when
    // the item after it has no room and no break of its own.
    bool have_break = false;
    int break_remaining = 0;
    int break_start = 0;
    std::size_t break_pieces = 0;
    bool wrapped = false;
    while (!items.empty()) {
        const int old_count = items.front().char_count;
        const int old_remaining = remaining;
        const bool first_on_line = line.empty();
        const Fit fit = fill_with_item(line, !have_break, false, items.size() == 1);
        if (fit == Fit::All) {
            if (can_break_within(start_offset, old_count, !first_on_line)) {
                have_break = true;
                break_remaining = old_remaining;
                break_start = start_offset;
                break_pieces = line.size() - 1;
            }
            start_offset += old_count;
            continue;
        }
        wrapped = true;
        if (fit == Fit::Some) start_offset += old_count - items.front().char_count;
        if (fit == Fit::None) {
            while (line.size() > break_pieces) {
                items.push_front(line.back().item);
                line.pop_back();
            }
            start_offset = break_start;
            remaining = break_remaining;
            const int again = items.front().char_count;
            fill_with_item(line, true, true, items.size() == 1);
            start_offset += again - items.front().char_count;
        }
        break;
    }
    if (wrapped && !line.empty()) zero_final_space(line.back());
    return line;
}

// The white space a line ends with shows nothing and takes no room.
void CellBreaker::Breaker::zero_final_space(Piece& piece) const
{
    ShapedGlyphs& shaped = piece.glyphs;
    std::vector<ShapedGlyph>& ends = shaped.glyphs;
    if (ends.empty() || start_offset == 0 || !is_white(start_offset - 1)) return;
    const std::size_t last = ends.size() - 1;
    if (ends.size() >= 2 && ends[last].cluster == ends[last - 1].cluster) return;
    shaped.width -= ends[last].advance;
    ends[last].advance = 0;
    ends[last].glyph = INVISIBLE_GLYPH;
}

SetLine CellBreaker::Breaker::set_line(const std::vector<Piece>& pieces)
{
    SetLine line;
    line.baseline = baseline;
    int pen = 0;
    for (const Piece& piece : pieces) {
        line.runs.push_back(set_run(piece, pen));
        pen += piece.glyphs.width;
    }
    line.width = static_cast<double>(pen) / PANGO_SCALE;
    return line;
}

SetParagraph CellBreaker::Breaker::one_line(int width)
{
    std::vector<Piece> pieces;
    pieces.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) pieces.push_back(Piece{items[i], std::move(whole_runs[i])});
    SetParagraph paragraph;
    paragraph.lines.push_back(set_line(pieces));
    paragraph.ink_outside = ink_outside(width, 1);
    return paragraph;
}

SetParagraph CellBreaker::Breaker::all_lines(int width)
{
    remaining = 0;
    start_offset = 0;
    have_glyphs = false;
    char_widths_offset = 0;
    SetParagraph paragraph;
    while (!items.empty()) {
        const std::vector<Piece> pieces = fill_line(width);
        line_top = static_cast<int>(paragraph.lines.size()) * leading_units;
        paragraph.lines.push_back(set_line(pieces));
    }
    paragraph.ink_outside = ink_outside(width, paragraph.lines.size());
    return paragraph;
}

const hb_glyph_extents_t& CellBreaker::Breaker::glyph_extents(hb_codepoint_t glyph)
{
    if (glyph >= extents.size()) {
        extents.resize(glyph + 1);
        extents_known.resize(glyph + 1, false);
    }
    if (!extents_known[glyph]) {
        if (!hb_font_get_glyph_extents(hb_font, glyph, &extents[glyph])) extents[glyph] = {};
        extents_known[glyph] = true;
    }
    return extents[glyph];
}

void CellBreaker::Breaker::add_ink(hb_codepoint_t glyph, int x, int y_offset)
{
    const hb_glyph_extents_t& e = glyph_extents(glyph);
    if (e.width == 0 || e.height == 0) return;
    const int left = x + std::min(e.x_bearing, e.x_bearing + e.width);
    const int right = x + std::max(e.x_bearing, e.x_bearing + e.width);
    const int origin = line_top + baseline_units + y_offset;
    const int top = origin - std::max(e.y_bearing, e.y_bearing + e.height);
    const int bottom = origin - std::min(e.y_bearing, e.y_bearing + e.height);
    if (!ink.any) {
        ink = {true, left, right, top, bottom};
        return;
    }
    ink.left = std::min(ink.left, left);
    ink.right = std::max(ink.right, right);
    ink.top = std::min(ink.top, top);
    ink.bottom = std::max(ink.bottom, bottom);
}

GlyphRun CellBreaker::Breaker::set_run(const Piece& piece, int x)
{
    GlyphRun run;
    run.font = scaled;
    const std::vector<ShapedGlyph>& shaped = piece.glyphs.glyphs;
    run.glyphs.reserve(shaped.size());
    run.clusters.reserve(shaped.size());
    run.text.reserve(piece.item.byte_end - piece.item.byte_start);
    int pen = x;
    for (const ShapedGlyph& glyph : shaped) {
        if (glyph.glyph != INVISIBLE_GLYPH) {
            add_ink(glyph.glyph, pen + glyph.x_offset, glyph.y_offset);
            run.glyphs.push_back(cairo_glyph_t{glyph.glyph, static_cast<double>(pen + glyph.x_offset) / PANGO_SCALE,
                                               static_cast<double>(glyph.y_offset) / PANGO_SCALE});
        }
        pen += glyph.advance;
    }
    // Each cluster's characters with the glyphs shown for them; a cluster shown as nothing
    // keeps its characters, so that the text extracts whole.
    std::size_t g = 0;
    while (g < shaped.size()) {
        std::size_t end = g;
        int shown = 0;
        while (end < shaped.size() && shaped[end].cluster == shaped[g].cluster) {
            shown += shaped[end++].glyph != INVISIBLE_GLYPH ? 1 : 0;
        }
        const std::size_t from = shaped[g].cluster;
        const std::size_t to = end < shaped.size() ? shaped[end].cluster : piece.item.byte_end;
        if (to > from || shown > 0) {
            run.text.append(text.substr(from, to - from));
            run.clusters.push_back(cairo_text_cluster_t{static_cast<int>(to - from), shown});
        }
        g = end;
    }
    return run;
}

}  // namespace ledvora::print

#pragma once
// A piece of text shaped by HarfBuzz as pango shapes an item: the glyphs, their advances and
// offsets in pango units, and the clusters as byte offsets into the whole text, which stays the
// shaping's context on both sides.
#include <hb.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ledvora::print {

struct ShapeRequest {
    std::uint32_t byte_start = 0;
    std::uint32_t byte_end = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    hb_language_t language = nullptr;
};

struct ShapedGlyph {
    hb_codepoint_t glyph = 0;
    std::uint32_t cluster = 0;  // the byte where the glyph's characters start
    int advance = 0;
    int x_offset = 0;
    int y_offset = 0;  // downwards, as cairo's y
    // Breaking the text before this glyph's cluster would shape either side differently.
    bool unsafe_to_break = false;
};

struct ShapedGlyphs {
    std::uint32_t byte_start = 0;
    std::uint32_t byte_end = 0;
    std::vector<ShapedGlyph> glyphs;
    int width = 0;
};

// The glyph that stands for a character shown as nothing (a zero-width space, a soft hyphen).
inline constexpr hb_codepoint_t INVISIBLE_GLYPH = 0x0FFFFFFF;

// [request.byte_start, request.byte_end) of `text`, shaped left to right in `buffer`.
ShapedGlyphs shape_glyphs(hb_font_t* font, hb_buffer_t* buffer, std::string_view text, const ShapeRequest& request);

// The glyphs of [from, to) cut out of a shaping of more, when HarfBuzz says both ends are safe
// to break at, so that shaping the piece alone would give the same glyphs; otherwise nothing.
std::optional<ShapedGlyphs> cut_glyphs(const ShapedGlyphs& shaped, std::uint32_t from, std::uint32_t to);

// Each character's share of the width, into `widths`: a cluster's width shared out evenly among
// its characters, what does not divide going to the first. `byte_of` gives each character's
// first byte and, last, the text's end; the piece's characters start at `char_start`.
void character_widths(const ShapedGlyphs& shaped, const std::vector<std::uint32_t>& byte_of, int char_start,
                      int char_count, std::vector<int>& widths);

}  // namespace ledvora::print

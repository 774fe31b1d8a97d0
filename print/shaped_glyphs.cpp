/*
 * Shapes a stretch of text with HarfBuzz and lets the result be reused for parts of that stretch.
 * shape_glyphs makes the glyphs, cut_glyphs takes a piece out of them without shaping again, and
 * character_widths shares their advances out among characters. All three work with clusters that
 * are byte offsets into the whole text and rise from glyph to glyph, which holds because shaping
 * runs left to right with monotone clusters.
 */
#include "print/shaped_glyphs.hpp"

#include <algorithm>

namespace ledvora::print {

ShapedGlyphs shape_glyphs(hb_font_t* font, hb_buffer_t* buffer, std::string_view text, const ShapeRequest& request)
{
    // Clearing also drops the direction, script and language, so they are set again for each
    // request.
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, request.script);
    hb_buffer_set_language(buffer, request.language);
    unsigned flags = HB_BUFFER_FLAG_DEFAULT;
    // The flags tell HarfBuzz which ends of the range are real ends of the text: bytes 0 to 5 of a
    // 12-byte text get the first flag but not the second.
    if (request.byte_start == 0) flags |= HB_BUFFER_FLAG_BOT;
    if (request.byte_end == text.size()) flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
    hb_buffer_set_invisible_glyph(buffer, INVISIBLE_GLYPH);
    // A mark is a cluster of its own, sharing no width with its base, as in pango's layouts.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    // The whole text is passed with the range marked in it, so that characters beside the range
    // serve as context and clusters count from the start of the text.
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), request.byte_start,
                       static_cast<int>(request.byte_end - request.byte_start));
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, nullptr);
    ShapedGlyphs shaped;
    shaped.byte_start = request.byte_start;
    shaped.byte_end = request.byte_end;
    shaped.glyphs.resize(count);
    for (unsigned g = 0; g < count; ++g) {
        // HarfBuzz measures y upwards and cairo downwards, hence the changed sign of the y offset.
        shaped.glyphs[g] = ShapedGlyph{
            info[g].codepoint,     info[g].cluster,
            position[g].x_advance, position[g].x_offset,
            -position[g].y_offset, (hb_glyph_info_get_glyph_flags(&info[g]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0,
        };
        shaped.width += position[g].x_advance;
    }
    return shaped;
}

// Gives nothing when either end falls inside a cluster or where a break would change the shaping;
// the stretch then has to be shaped by itself. `from` must not be greater than `to`.
std::optional<ShapedGlyphs> cut_glyphs(const ShapedGlyphs& shaped, std::uint32_t from, std::uint32_t to)
{
    const std::vector<ShapedGlyph>& glyphs = shaped.glyphs;
    // The first glyph at or after `at`, when `at` starts a cluster that is safe to break before.
    const auto glyph_at = [&](std::uint32_t at) -> std::optional<std::size_t> {
        const auto found =
            std::lower_bound(glyphs.begin(), glyphs.end(), at,
                             [](const ShapedGlyph& glyph, std::uint32_t byte) { return glyph.cluster < byte; });
        const auto index = static_cast<std::size_t>(found - glyphs.begin());
        // The ends of the shaped stretch can always be cut at, as nothing is shaped across them.
        if (at == shaped.byte_start || at == shaped.byte_end) return index;
        // With clusters 0, 1 and 3, a cut at 2 finds the glyph of cluster 3 and is refused.
        if (index < glyphs.size() && glyphs[index].cluster == at && !glyphs[index].unsafe_to_break) return index;
        return std::nullopt;
    };
    const std::optional<std::size_t> first = glyph_at(from);
    const std::optional<std::size_t> end = glyph_at(to);
    if (!first || !end) return std::nullopt;
    ShapedGlyphs piece;
    piece.byte_start = from;
    piece.byte_end = to;
    piece.glyphs.assign(glyphs.begin() + static_cast<std::ptrdiff_t>(*first),
                        glyphs.begin() + static_cast<std::ptrdiff_t>(*end));
    for (const ShapedGlyph& glyph : piece.glyphs) piece.width += glyph.advance;
    return piece;
}

void character_widths(const ShapedGlyphs& shaped, const std::vector<std::uint32_t>& byte_of, int char_start,
                      int char_count, std::vector<int>& widths)
{
    const std::vector<ShapedGlyph>& glyphs = shaped.glyphs;
    widths.assign(static_cast<std::size_t>(char_count), 0);
    // Clusters rise through the piece, so the character of each is found walking on.
    int next_char = char_start;
    // Never steps back, so it must be asked for bytes in rising order.
    const auto char_of_byte = [&](std::uint32_t byte) {
        while (next_char < char_start + char_count && byte_of[static_cast<std::size_t>(next_char)] < byte) ++next_char;
        return next_char;
    };
    std::size_t g = 0;
    while (g < glyphs.size()) {
        std::size_t end = g;
        int width = 0;
        while (end < glyphs.size() && glyphs[end].cluster == glyphs[g].cluster) width += glyphs[end++].advance;
        const int from = char_of_byte(glyphs[g].cluster) - char_start;
        // The cluster reaches to the character where the next one starts, or to the end of the
        // piece, so a ligature of three letters covers three characters.
        const int to = (end < glyphs.size() ? char_of_byte(glyphs[end].cluster) : char_start + char_count) - char_start;
        if (to > from) {
            const int each = width / (to - from);
            for (int c = from; c < to; ++c) widths[static_cast<std::size_t>(c)] = each;
            // The first character takes what the division leaves, so the sum stays exact: 1000
            // over three characters gives 334, 333 and 333.
            widths[static_cast<std::size_t>(from)] += width - each * (to - from);
        }
        g = end;
    }
}

}  // namespace ledvora::print

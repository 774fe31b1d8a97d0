#include "print/shaped_glyphs.hpp"

#include <algorithm>

namespace ledvora::print {

ShapedGlyphs shape_glyphs(hb_font_t* font, hb_buffer_t* buffer, std::string_view text, const ShapeRequest& request)
{
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, request.script);
    hb_buffer_set_language(buffer, request.language);
    unsigned flags = HB_BUFFER_FLAG_DEFAULT;
    if (request.byte_start == 0) flags |= HB_BUFFER_FLAG_BOT;
    if (request.byte_end == text.size()) flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
    hb_buffer_set_invisible_glyph(buffer, INVISIBLE_GLYPH);
    // A mark is a cluster of its own, sharing no width with its base, as in pango's layouts.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), request.byte_start,
                       static_cast<int>(request.byte_end - request.byte_start));
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, nullptr);
    ShapedGlyphs shaped;
    shaped.byte_start = request.byte_start;
    shaped.byte_end = request.byte_end;
    shaped.glyph.resize(count);
    shaped.cluster.resize(count);
    shaped.advance.resize(count);
    shaped.x_offset.resize(count);
    shaped.y_offset.resize(count);
    shaped.unsafe_to_break.resize(count);
    for (unsigned g = 0; g < count; ++g) {
        shaped.glyph[g] = info[g].codepoint;
        shaped.cluster[g] = info[g].cluster;
        shaped.advance[g] = position[g].x_advance;
        shaped.x_offset[g] = position[g].x_offset;
        shaped.y_offset[g] = -position[g].y_offset;
        shaped.unsafe_to_break[g] = (hb_glyph_info_get_glyph_flags(&info[g]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0;
        shaped.width += position[g].x_advance;
    }
    return shaped;
}

std::optional<ShapedGlyphs> cut_glyphs(const ShapedGlyphs& shaped, std::uint32_t from, std::uint32_t to)
{
    // The first glyph at or after `at`, when `at` starts a cluster that is safe to break before.
    const auto glyph_at = [&](std::uint32_t at) -> std::optional<std::size_t> {
        const auto index = static_cast<std::size_t>(std::lower_bound(shaped.cluster.begin(), shaped.cluster.end(), at) -
                                                    shaped.cluster.begin());
        if (at == shaped.byte_start || at == shaped.byte_end) return index;
        if (index < shaped.glyph.size() && shaped.cluster[index] == at && !shaped.unsafe_to_break[index]) return index;
        return std::nullopt;
    };
    const std::optional<std::size_t> first = glyph_at(from);
    const std::optional<std::size_t> end = glyph_at(to);
    if (!first || !end) return std::nullopt;
    const auto cut = [&](const auto& values) {
        using Values = std::decay_t<decltype(values)>;
        return Values(values.begin() + static_cast<std::ptrdiff_t>(*first),
                      values.begin() + static_cast<std::ptrdiff_t>(*end));
    };
    ShapedGlyphs piece;
    piece.byte_start = from;
    piece.byte_end = to;
    piece.glyph = cut(shaped.glyph);
    piece.cluster = cut(shaped.cluster);
    piece.advance = cut(shaped.advance);
    piece.x_offset = cut(shaped.x_offset);
    piece.y_offset = cut(shaped.y_offset);
    piece.unsafe_to_break = cut(shaped.unsafe_to_break);
    for (const int advance : piece.advance) piece.width += advance;
    return piece;
}

std::vector<int> character_widths(const ShapedGlyphs& shaped, const std::vector<std::uint32_t>& byte_of, int char_start,
                                  int char_count)
{
    const auto char_of_byte = [&](std::uint32_t byte) {
        return static_cast<int>(std::lower_bound(byte_of.begin(), byte_of.end(), byte) - byte_of.begin());
    };
    std::vector<int> widths(static_cast<std::size_t>(char_count), 0);
    std::size_t g = 0;
    while (g < shaped.glyph.size()) {
        std::size_t end = g;
        int width = 0;
        while (end < shaped.glyph.size() && shaped.cluster[end] == shaped.cluster[g]) width += shaped.advance[end++];
        const int from = char_of_byte(shaped.cluster[g]) - char_start;
        const int to = (end < shaped.glyph.size() ? char_of_byte(shaped.cluster[end]) : char_start + char_count) -
                       char_start;
        if (to > from) {
            const int each = width / (to - from);
            for (int c = from; c < to; ++c) widths[static_cast<std::size_t>(c)] = each;
            widths[static_cast<std::size_t>(from)] += width - each * (to - from);
        }
        g = end;
    }
    return widths;
}

}  // namespace ledvora::print

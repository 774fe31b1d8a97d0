#pragma once
// How two laid-out paragraphs differ, to the last glyph: lines, positions, fonts, the characters
// each cluster shows. Plain C++, so that the fuzz targets compare as the tests do.
#include "print/set_text.hpp"

#include <cstddef>
#include <string>

namespace ledvora::print {

// The first difference, said briefly; empty when the two are the same.
inline std::string paragraph_difference(const SetParagraph& a, const SetParagraph& b)
{
    if (a.ink_outside != b.ink_outside) return "ink outside differs";
    if (a.lines.size() != b.lines.size()) {
        return std::to_string(a.lines.size()) + " lines against " + std::to_string(b.lines.size());
    }
    for (std::size_t l = 0; l < a.lines.size(); ++l) {
        const SetLine& x = a.lines[l];
        const SetLine& y = b.lines[l];
        if (x.x != y.x || x.baseline != y.baseline || x.width != y.width || x.runs.size() != y.runs.size()) {
            return "line " + std::to_string(l) + " differs";
        }
        for (std::size_t r = 0; r < x.runs.size(); ++r) {
            const GlyphRun& p = x.runs[r];
            const GlyphRun& q = y.runs[r];
            bool same = p.font == q.font && p.backward == q.backward && p.text == q.text &&
                        p.glyphs.size() == q.glyphs.size() && p.clusters.size() == q.clusters.size();
            for (std::size_t g = 0; same && g < p.glyphs.size(); ++g) {
                same = p.glyphs[g].index == q.glyphs[g].index && p.glyphs[g].x == q.glyphs[g].x &&
                       p.glyphs[g].y == q.glyphs[g].y;
            }
            for (std::size_t c = 0; same && c < p.clusters.size(); ++c) {
                same = p.clusters[c].num_bytes == q.clusters[c].num_bytes &&
                       p.clusters[c].num_glyphs == q.clusters[c].num_glyphs;
            }
            if (!same) return "line " + std::to_string(l) + ", run " + std::to_string(r) + " (" + p.text + ")";
        }
    }
    return {};
}

}  // namespace ledvora::print

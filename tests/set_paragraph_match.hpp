#pragma once
// Whether two laid-out paragraphs are the same to the last glyph: lines, positions, fonts, the
// characters each cluster shows.
#include "print/set_text.hpp"

#include <gtest/gtest.h>

namespace ledvora::print {

inline ::testing::AssertionResult same_paragraph(const SetParagraph& a, const SetParagraph& b)
{
    if (a.ink_outside != b.ink_outside) return ::testing::AssertionFailure() << "ink outside differs";
    if (a.lines.size() != b.lines.size()) {
        return ::testing::AssertionFailure() << a.lines.size() << " lines against " << b.lines.size();
    }
    for (std::size_t l = 0; l < a.lines.size(); ++l) {
        const SetLine& x = a.lines[l];
        const SetLine& y = b.lines[l];
        if (x.x != y.x || x.baseline != y.baseline || x.width != y.width || x.runs.size() != y.runs.size()) {
            return ::testing::AssertionFailure() << "line " << l << " differs";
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
            if (!same) return ::testing::AssertionFailure() << "line " << l << ", run " << r << " (" << p.text << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace ledvora::print

#pragma once
// The book's fonts as one drawing thread shows them. Glyph runs point to the scaled fonts the
// whole book shares, and a scaled font is locked for every glyph cairo looks up in it: the
// drawing threads, and the threads laying out rows, took turns at those locks. Each drawing
// thread shows the runs in a twin of its own of each font instead, the same face and size, so
// the page it writes is the same.
#include <cairo.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace ledvora::print {

class DrawingFonts {
public:
    // `thread` tells the drawing threads' twins apart: each thread's number its own.
    explicit DrawingFonts(std::size_t thread);
    DrawingFonts(const DrawingFonts&) = delete;
    DrawingFonts& operator=(const DrawingFonts&) = delete;
    ~DrawingFonts();

    // This thread's twin of `shared`, made the first time it is asked for.
    cairo_scaled_font_t* twin(cairo_scaled_font_t* shared);

private:
    std::size_t thread_;
    std::vector<std::pair<cairo_scaled_font_t*, cairo_scaled_font_t*>> twins_;  // shared, own
};

}  // namespace ledvora::print

#include "print/drawing_fonts.hpp"

#include <array>

namespace ledvora::print {

namespace {

// cairo keeps one scaled font for each face, matrices and options, so a twin needs options that
// differ. They differ in how glyphs would be rasterised, antialiasing and subpixel order, which
// a PDF page never asks for: it holds the font's outlines, advances and text, all alike.
constexpr std::array ANTIALIAS{CAIRO_ANTIALIAS_GRAY,   CAIRO_ANTIALIAS_NONE, CAIRO_ANTIALIAS_SUBPIXEL,
                               CAIRO_ANTIALIAS_FAST,   CAIRO_ANTIALIAS_GOOD, CAIRO_ANTIALIAS_BEST,
                               CAIRO_ANTIALIAS_DEFAULT};
constexpr std::array SUBPIXEL{CAIRO_SUBPIXEL_ORDER_DEFAULT, CAIRO_SUBPIXEL_ORDER_RGB, CAIRO_SUBPIXEL_ORDER_BGR,
                              CAIRO_SUBPIXEL_ORDER_VRGB, CAIRO_SUBPIXEL_ORDER_VBGR};

}  // namespace

DrawingFonts::DrawingFonts(std::size_t thread) : thread_(thread) {}

DrawingFonts::~DrawingFonts()
{
    for (const auto& [shared, own] : twins_) cairo_scaled_font_destroy(own);
}

cairo_scaled_font_t* DrawingFonts::twin(cairo_scaled_font_t* shared)
{
    for (const auto& [from, own] : twins_) {
        if (from == shared) return own;
    }
    cairo_matrix_t font_matrix;
    cairo_matrix_t ctm;
    cairo_scaled_font_get_font_matrix(shared, &font_matrix);
    cairo_scaled_font_get_ctm(shared, &ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_get_font_options(shared, options);
    // The thread's own pair of settings, passing over the pair the shared font has.
    std::size_t pair = 0;
    std::size_t left = thread_;
    for (; pair < ANTIALIAS.size() * SUBPIXEL.size(); ++pair) {
        const bool own_pair = ANTIALIAS[pair / SUBPIXEL.size()] == cairo_font_options_get_antialias(options) &&
                              SUBPIXEL[pair % SUBPIXEL.size()] == cairo_font_options_get_subpixel_order(options);
        if (own_pair) continue;
        if (left == 0) break;
        --left;
    }
    cairo_scaled_font_t* own = nullptr;
    if (pair < ANTIALIAS.size() * SUBPIXEL.size()) {
        cairo_font_options_set_antialias(options, ANTIALIAS[pair / SUBPIXEL.size()]);
        cairo_font_options_set_subpixel_order(options, SUBPIXEL[pair % SUBPIXEL.size()]);
        own = cairo_scaled_font_create(cairo_scaled_font_get_font_face(shared), &font_matrix, &ctm, options);
        if (cairo_scaled_font_status(own) != CAIRO_STATUS_SUCCESS) {
            // cairo hands back an inert font that draws nothing; the shared one still draws.
            cairo_scaled_font_destroy(own);
            own = nullptr;
        }
    }
    cairo_font_options_destroy(options);
    // More drawing threads than pairs: the last ones share the font, and take turns at it.
    if (own == nullptr) own = cairo_scaled_font_reference(shared);
    twins_.emplace_back(shared, own);
    return own;
}

}  // namespace ledvora::print

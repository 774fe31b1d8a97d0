#pragma once
// The page painter: the title line and the page number, painted on every page.
#include "print/print_options.hpp"

#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <string>

namespace ledvora {

// What the painter knows of the book and the page it paints.
struct BookPage {
    std::int64_t index = 1;  // 1-based
    std::int64_t start_page = 1;
    PageNumberPlace place;
    PangoContext* text = nullptr;  // on the book's fonts
};

// The number printed on the page: start page + index - 1.
std::string page_number_text(const BookPage& doc);

void header(cairo_t* canv, const BookPage& doc);

}  // namespace ledvora

#pragma once
// The page painter: the title line and the page number, painted on every page.
#include "print/print_options.hpp"
#include "print/set_text.hpp"

#include <cairo.h>
#include <pango/pango.h>

#include <array>
#include <cstdint>
#include <string>

namespace ledvora {

// The painter's texts, laid out once per book: the title, and the ten digits that page
// numbers are made of.
struct HeaderText {
    print::SetLine title;
    std::array<print::SetLine, 10> digits;
};
HeaderText prepare_header_text(PangoContext* context, print::FontKeeper& fonts);

// What the painter knows of the book and the page it paints.
struct BookPage {
    std::int64_t index = 1;  // 1-based
    std::int64_t start_page = 1;
    PageNumberPlace place;
    const HeaderText* text = nullptr;
};

// The number printed on the page: start page + index - 1.
std::string page_number_text(const BookPage& doc);

void header(cairo_t* canv, const BookPage& doc);

}  // namespace ledvora

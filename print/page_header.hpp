#pragma once
// The page painter: the title line and the page number, painted on every page.
#include "print/print_options.hpp"
#include "print/set_text.hpp"

#include <cairo.h>
#include <pango/pango.h>

#include <array>
#include <cstdint>
#include <string>

namespace ledvora::print {

// The painter's texts, laid out once per book: the title, and the ten digits that page
// numbers are made of.
struct HeaderText {
    SetLine title;
    std::array<SetLine, 10> digits;
};
HeaderText prepare_header_text(PangoContext* context, FontKeeper& fonts);

// What the painter knows of the book and the page it paints.
struct BookPage {
    std::int64_t index = 1;  // 1-based
    std::int64_t start_page = 1;
    PageMargin page_margin = PageMargin::Top;
    PagePosition page_position = PagePosition::Center;
    const HeaderText* text = nullptr;
};

// The number printed on the page: start page + index - 1.
std::string page_number_text(const BookPage& page);

// Paints the title and the page's number on `cr`.
void paint_page_header(cairo_t* cr, const BookPage& page);
// Paints the page's number alone, where the table's pages have theirs.
void paint_page_number(cairo_t* cr, const BookPage& page);

}  // namespace ledvora::print

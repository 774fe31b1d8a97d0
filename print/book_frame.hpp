#pragma once
// The pages around the book's table that make it a register a librarian can sign: a title page
// before it, unnumbered, and a page to certify it after it, numbered as the page after the
// table's last. Drawn with the book's fonts within its margins, once the table is laid out and
// what they tell of it is known.
#include "print/page_header.hpp"
#include "print/set_text.hpp"

#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <optional>
#include <string>

namespace ledvora::print {

// What the librarian asked for.
struct BookFrame {
    bool title_page = false;
    bool certification_page = false;
    std::string library_name;  // may be empty
    std::string printed_on;    // the date of printing, "19.12.2026."
};

// What the table turned out to be.
struct TableFacts {
    std::int64_t copies = 0;                  // the data rows
    std::optional<std::string> first_number;  // of the first and the last row printed
    std::optional<std::string> last_number;
    std::int64_t first_page = 1;  // the numbers the table's first and last pages carry
    std::int64_t last_page = 0;
};

// Each draws its page on `cr` and shows it. `number` places the certification page's number as
// the table's pages have theirs.
void draw_title_page(cairo_t* cr, PangoContext* context, FontKeeper& fonts, const BookFrame& frame,
                     const TableFacts& table);
void draw_certification_page(cairo_t* cr, PangoContext* context, FontKeeper& fonts, const BookFrame& frame,
                             const TableFacts& table, const BookPage& number);

}  // namespace ledvora::print

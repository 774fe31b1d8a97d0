#include "print/page_header.hpp"

#include "print/book_fonts.hpp"
#include "print/page_geometry.hpp"

#include <pango/pangocairo.h>

namespace ledvora {

namespace {

// One line of `text` in the regular font at `size`, laid out unwrapped.
GObjectPtr<PangoLayout> line_layout(PangoContext* context, std::string_view text, double size)
{
    FontDescriptionPtr font(pango_font_description_new());
    pango_font_description_set_family(font.get(), BOOK_FONT_FAMILY);
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    GObjectPtr<PangoLayout> layout(pango_layout_new(context));
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

// Draws the layout's first line with its baseline at y and its logical left edge at x.
void show_line(cairo_t* cr, PangoLayout* layout, double x, double baseline)
{
    cairo_move_to(cr, x, baseline);
    pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout, 0));
}

double line_width(PangoLayout* layout)
{
    PangoRectangle logical;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, 0), nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

}  // namespace

std::string page_number_text(const BookPage& doc)
{
    return std::to_string(doc.start_page + doc.index - 1);
}

void header(cairo_t* canv, const BookPage& doc)
{
    cairo_save(canv);
    cairo_set_source_rgb(canv, 0, 0, 0);

    const auto title = line_layout(doc.text, BOOK_TITLE, TITLE_SIZE);
    show_line(canv, title.get(), LEFT_MARGIN, TITLE_BASELINE);

    const auto number = line_layout(doc.text, page_number_text(doc), PAGE_NUMBER_SIZE);
    const double width = line_width(number.get());
    const double x = doc.place.right ? PAGE_NUMBER_RIGHT - width : PAGE_CENTRE - width / 2;
    const double baseline = doc.place.bottom ? PAGE_NUMBER_BOTTOM_BASELINE : PAGE_NUMBER_TOP_BASELINE;
    show_line(canv, number.get(), x, baseline);

    cairo_restore(canv);
}

}  // namespace ledvora

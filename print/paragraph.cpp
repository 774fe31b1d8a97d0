#include "print/paragraph.hpp"

#include "base/utf8.hpp"
#include "print/book_fonts.hpp"

#include <pango/pangocairo.h>

#include <cmath>

namespace ledvora::print {

namespace {

int pango_units(double points)
{
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

}  // namespace

std::string printable_text(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = next_code_point(text, pos);
        append_utf8(clean, c == 0 ? U'\uFFFD' : c);
    }
    return clean;
}

PreparedStyle prepare_style(const ParagraphStyle& style)
{
    FontDescriptionPtr font(pango_font_description_new());
    pango_font_description_set_family(font.get(), BOOK_FONT_FAMILY);
    pango_font_description_set_absolute_size(font.get(), style.size * PANGO_SCALE);
    AttrListPtr attributes(pango_attr_list_new());
    pango_attr_list_insert(attributes.get(), pango_attr_line_height_new_absolute(pango_units(style.leading)));
    // A word broken to fit its cell gets no hyphen that the text does not hold.
    pango_attr_list_insert(attributes.get(), pango_attr_insert_hyphens_new(FALSE));
    return PreparedStyle{style, std::move(font), std::move(attributes)};
}

Paragraph make_paragraph(PangoContext* context, const PreparedStyle& style, std::string_view text, double width,
                         std::optional<std::size_t> bold_from)
{
    if (text.empty()) return Paragraph{};
    GObjectPtr<PangoLayout> layout(pango_layout_new(context));
    pango_layout_set_font_description(layout.get(), style.font.get());
    pango_layout_set_width(layout.get(), pango_units(width));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout.get(), style.style.centred ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    if (bold_from) {
        AttrListPtr attributes(pango_attr_list_copy(style.attributes.get()));
        PangoAttribute* bold = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
        bold->start_index = static_cast<guint>(*bold_from);
        pango_attr_list_insert(attributes.get(), bold);
        pango_layout_set_attributes(layout.get(), attributes.get());
    } else {
        pango_layout_set_attributes(layout.get(), style.attributes.get());
    }
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    } else {
        const std::string clean = printable_text(text);
        pango_layout_set_text(layout.get(), clean.data(), static_cast<int>(clean.size()));
    }
    const int lines = pango_layout_get_line_count(layout.get());
    return Paragraph{std::move(layout), lines};
}

SetParagraph typeset_paragraph(PangoContext* context, const PreparedStyle& style, std::string_view text, double width,
                               FontKeeper& fonts, std::optional<std::size_t> bold_from)
{
    const Paragraph paragraph = make_paragraph(context, style, text, width, bold_from);
    if (!paragraph.layout) return SetParagraph{};
    return set_paragraph(paragraph.layout.get(), fonts);
}

}  // namespace ledvora::print

#include "print/paragraph.hpp"

#include "base/utf8.hpp"
#include "print/book_fonts.hpp"

#include <pango/pangocairo.h>

#include <cmath>
#include <iterator>

namespace ledvora::print {

namespace {

int pango_units(double points)
{
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

// cairo refuses the whole text, and the page with it, for one of the 66 noncharacters.
bool is_noncharacter(char32_t c)
{
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

}  // namespace

// Every noncharacter's UTF-8 form holds the bytes EF B7 or BF BE or BF BF; a text without them
// needs no decoding.
bool printable_as_is(std::string_view text)
{
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return false;
    return text.find("\xEF\xB7") == std::string_view::npos && text.find("\xBF\xBE") == std::string_view::npos &&
           text.find("\xBF\xBF") == std::string_view::npos;
}

std::string printable_text(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = next_code_point(text, pos);
        append_utf8(clean, c == 0 || is_noncharacter(c) ? U'\uFFFD' : c);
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

GObjectPtr<PangoLayout> styled_layout(PangoContext* context, const PreparedStyle& style, double width,
                                      std::optional<std::size_t> bold_from)
{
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
    return layout;
}

namespace {

// Gives the layout `text`, made printable where it is not, and lays it out.
int set_layout_text(PangoLayout* layout, std::string_view text)
{
    if (printable_as_is(text)) {
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    } else {
        const std::string clean = printable_text(text);
        pango_layout_set_text(layout, clean.data(), static_cast<int>(clean.size()));
    }
    return pango_layout_get_line_count(layout);
}

}  // namespace

Paragraph make_paragraph(PangoContext* context, const PreparedStyle& style, std::string_view text, double width,
                         std::optional<std::size_t> bold_from)
{
    if (text.empty()) return Paragraph{};
    GObjectPtr<PangoLayout> layout = styled_layout(context, style, width, bold_from);
    const int lines = set_layout_text(layout.get(), text);
    return Paragraph{std::move(layout), lines};
}

SetParagraph typeset_paragraph(PangoContext* context, const PreparedStyle& style, std::string_view text, double width,
                               FontKeeper& fonts, std::optional<std::size_t> bold_from)
{
    if (text.empty()) return SetParagraph{};
    if (bold_from) {
        const Paragraph paragraph = make_paragraph(context, style, text, width, bold_from);
        return set_paragraph(paragraph.layout.get(), fonts);
    }
    const GObjectPtr<PangoLayout> layout = styled_layout(context, style, width);
    return typeset_in(layout.get(), text, fonts);
}

SetParagraph typeset_in(PangoLayout* layout, std::string_view text, FontKeeper& fonts)
{
    if (text.empty()) return SetParagraph{};
    if (text.size() <= LAYOUT_PIECE_BYTES) {
        set_layout_text(layout, text);
        return set_paragraph(layout, fonts);
    }
    // Pango shapes the whole rest of a word again for every line it breaks the word into, so a
    // long unbroken word would cost the square of its length. The text is laid out a piece at a
    // time instead: every line of a piece but its last is final, since a line's breaks depend
    // only on the text up to the start of the next line; the last line is laid out again at the
    // head of the next piece.
    const std::string clean = printable_as_is(text) ? std::string(text) : printable_text(text);
    SetParagraph whole;
    std::size_t start = 0;
    std::size_t piece = LAYOUT_PIECE_BYTES;
    for (;;) {
        std::size_t end = start + piece;
        if (end >= clean.size()) {
            end = clean.size();
        } else {
            while (end > start && (static_cast<unsigned char>(clean[end]) & 0xC0) == 0x80) --end;
        }
        const int lines = set_layout_text(layout, std::string_view(clean).substr(start, end - start));
        SetParagraph set = set_paragraph(layout, fonts);
        whole.ink_outside = whole.ink_outside || set.ink_outside;
        if (end == clean.size()) {
            std::move(set.lines.begin(), set.lines.end(), std::back_inserter(whole.lines));
            return whole;
        }
        if (lines < 2) {
            piece *= 2;  // one line held the whole piece (zero-width characters): take more
            continue;
        }
        set.lines.pop_back();
        std::move(set.lines.begin(), set.lines.end(), std::back_inserter(whole.lines));
        start += static_cast<std::size_t>(pango_layout_get_line_readonly(layout, lines - 1)->start_index);
        piece = LAYOUT_PIECE_BYTES;
    }
}

}  // namespace ledvora::print

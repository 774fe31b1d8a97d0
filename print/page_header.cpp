/*
 * Page headers are built from lines set once: prepare_header_text lays out the title and the ten
 * digits, and each page number is then joined from those digits with no new layout. The two paint
 * functions gather their lines in a PageGlyphs of their own and show it in black. They need
 * page.text to point to a prepared HeaderText.
 */
#include "print/page_header.hpp"

#include "print/book_fonts.hpp"
#include "print/page_geometry.hpp"
#include "print/page_glyphs.hpp"

namespace ledvora::print {

namespace {

// One unwrapped line of `text` in the regular font at `size`.
SetLine line_of(PangoContext* context, std::string_view text, double size, FontKeeper& fonts)
{
    FontDescriptionPtr font(pango_font_description_new());
    pango_font_description_set_family(font.get(), BOOK_FONT_FAMILY);
    // Pango sizes are in 1/1024ths: 8.5 becomes 8704.
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    GObjectPtr<PangoLayout> layout(pango_layout_new(context));
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    SetParagraph paragraph = set_paragraph(layout.get(), fonts);
    // Only the first line is kept, so `text` must hold no line break.
    return std::move(paragraph.lines.front());
}

// The page number as one line: its digits side by side.
SetLine number_line(const HeaderText& text, const std::string& number)
{
    SetLine line;
    GlyphRun run;
    double pen = 0;
    for (const char c : number) {
        // Each character indexes the digit table, so the number must not be negative: a minus sign
        // has no entry.
        const SetLine& digit = text.digits[static_cast<std::size_t>(c - '0')];
        for (const GlyphRun& part : digit.runs) {
            run.font = part.font;
            // Each digit was set from its own left edge, so its glyphs move right by the widths
            // before it: with digits 4 wide, the third starts at 8.
            for (const cairo_glyph_t& glyph : part.glyphs) run.glyphs.push_back({glyph.index, pen + glyph.x, glyph.y});
            run.text += part.text;
            run.clusters.insert(run.clusters.end(), part.clusters.begin(), part.clusters.end());
        }
        pen += digit.width;
    }
    line.width = pen;
    line.runs.push_back(std::move(run));
    return line;
}

}  // namespace

HeaderText prepare_header_text(PangoContext* context, FontKeeper& fonts)
{
    HeaderText text;
    text.title = line_of(context, BOOK_TITLE, TITLE_SIZE, fonts);
    for (std::size_t d = 0; d < text.digits.size(); ++d) {
        text.digits[d] = line_of(context, std::string(1, static_cast<char>('0' + d)), PAGE_NUMBER_SIZE, fonts);
    }
    return text;
}

std::string page_number_text(const BookPage& page)
{
    // A book starting at page 5 prints 7 on its third page.
    return std::to_string(page.start_page + page.index - 1);
}

namespace {

void add_page_number(PageGlyphs& glyphs, const BookPage& page)
{
    const SetLine number = number_line(*page.text, page_number_text(page));
    // The width is known only once the digits are joined; a centred number 10 wide starts 5 left
    // of the page's centre.
    const double x = page.page_position == PagePosition::Right ? PAGE_NUMBER_RIGHT - number.width
                                                               : PAGE_CENTRE - number.width / 2;
    const double baseline = page.page_margin == PageMargin::Bottom ? PAGE_NUMBER_BOTTOM_BASELINE
                                                                   : PAGE_NUMBER_TOP_BASELINE;
    add_line(glyphs, number, x, baseline);
}

}  // namespace

void paint_page_header(cairo_t* cr, const BookPage& page)
{
    PageGlyphs glyphs;
    add_line(glyphs, page.text->title, LEFT_MARGIN, TITLE_BASELINE);
    add_page_number(glyphs, page);
    show_glyphs_black(glyphs, cr);
}

void paint_page_number(cairo_t* cr, const BookPage& page)
{
    PageGlyphs glyphs;
    add_page_number(glyphs, page);
    show_glyphs_black(glyphs, cr);
}

}  // namespace ledvora::print

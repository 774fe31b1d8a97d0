/*
 * Draws the book's title page and its certification page, the latter with blanks to fill in by
 * hand. Each page is first built as a list of text blocks, which draw_blocks then wraps, stacks
 * downwards and paints together. Both pages print facts about the table, so these must be known
 * before either is drawn. Each drawing function ends its page with cairo_show_page, leaving the
 * context at the start of the next one.
 */
#include "print/book_frame.hpp"

#include "print/page_geometry.hpp"
#include "print/page_glyphs.hpp"
#include "print/paragraph.hpp"

#include <limits>
#include <vector>

namespace ledvora::print {

namespace {

constexpr double TEXT_LEFT = LEFT_MARGIN + FRAME_PADDING;
// The padding is taken off twice, once for each side, while TEXT_LEFT adds only the left one.
constexpr double TEXT_WIDTH = PAGE_WIDTH - LEFT_MARGIN - RIGHT_MARGIN - 2 * FRAME_PADDING;

constexpr std::string_view REGISTER_TITLE = "ИНВЕНТАРНА КЊИГА МОНОГРАФСКИХ ПУБЛИКАЦИЈА";
constexpr std::string_view CERTIFICATION_TITLE = "ОВЕРА ИНВЕНТАРНЕ КЊИГЕ";
constexpr std::string_view NONE = "—";

// One block of the page: its text, its style, whether it is bold, and the room above it.
struct Block {
    std::string text;
    ParagraphStyle style;
    bool bold = false;
    double space_above = 0;
};

constexpr ParagraphStyle TITLE_PAGE_HEADING{16, 22, true};
constexpr ParagraphStyle TITLE_PAGE_LINE{12, 17, true};
constexpr ParagraphStyle CERTIFICATION_HEADING{13, 18, true};
constexpr ParagraphStyle CERTIFICATION_TEXT{10, 15, false};

std::string number_or_none(const std::optional<std::string>& number)
{
    // An empty number counts as a missing one, so both print as the dash.
    return number && !number->empty() ? *number : std::string(NONE);
}

std::string range_text(const TableFacts& table)
{
    return "од броја " + number_or_none(table.first_number) + " до броја " + number_or_none(table.last_number);
}

std::vector<Block> title_blocks(const BookFrame& frame, const TableFacts& table)
{
    std::vector<Block> blocks;
    blocks.push_back({std::string(REGISTER_TITLE), TITLE_PAGE_HEADING, true, 220});
    // Without a library name the line is left out altogether, and the blocks after it move up.
    if (!frame.library_name.empty()) blocks.push_back({frame.library_name, TITLE_PAGE_LINE, false, 28});
    blocks.push_back({range_text(table), TITLE_PAGE_LINE, false, 28});
    blocks.push_back({"Одштампано " + frame.printed_on, TITLE_PAGE_LINE, false, 220});
    return blocks;
}

std::vector<Block> certification_blocks(const BookFrame& frame, const TableFacts& table)
{
    // Both end pages count: pages 2 to 11 give 11 - 2 + 1 = 10. A last page before the first means
    // a table without pages, which gives 0 and leaves the page range out of the sentence below.
    const std::int64_t pages = table.last_page >= table.first_page ? table.last_page - table.first_page + 1 : 0;
    std::vector<Block> blocks;
    blocks.push_back({std::string(CERTIFICATION_TITLE), CERTIFICATION_HEADING, true, 60});
    if (!frame.library_name.empty()) {
        blocks.push_back({"Библиотека: " + frame.library_name, CERTIFICATION_TEXT, false, 30});
    }
    const std::string page_range = pages > 0 ? ", од стране " + std::to_string(table.first_page) + " до стране " +
                                                   std::to_string(table.last_page)
                                             : std::string();
    // Without the library's line this block comes right after the heading, so it takes over the 30
    // points that line would have had above it.
    blocks.push_back({"Број страна табеле: " + std::to_string(pages) + page_range + ".", CERTIFICATION_TEXT, false,
                      frame.library_name.empty() ? 30.0 : 10.0});
    blocks.push_back({"Број инвентарисаних јединица библиотечке грађе уписаних у књигу: " +
                          std::to_string(table.copies) + ", " + range_text(table) + ".",
                      CERTIFICATION_TEXT, false, 10});
    blocks.push_back({"Место и датум: _______________________________________", CERTIFICATION_TEXT, false, 60});
    blocks.push_back({"Одговорно лице (име и презиме): ______________________________", CERTIFICATION_TEXT, false, 30});
    blocks.push_back({"Потпис: _______________________________", CERTIFICATION_TEXT, false, 30});
    blocks.push_back({"М.П.", CERTIFICATION_TEXT, false, 40});
    return blocks;
}

// The blocks one under the other from the top margin, each wrapped to the text's width.
void draw_blocks(cairo_t* cr, PangoContext* context, FontKeeper& fonts, const std::vector<Block>& blocks)
{
    // Collects the glyphs of all the blocks and is painted once after the loop, so if typesetting
    // one block fails, none of them has been painted.
    PageGlyphs glyphs;
    double top = TOP_MARGIN + FRAME_PADDING;
    for (const Block& block : blocks) {
        // The room above counts for the first block too, so the title starts 220 points below the
        // padded top margin.
        top += block.space_above;
        const SetParagraph paragraph = typeset_paragraph(context, prepare_style(block.style), block.text, TEXT_WIDTH,
                                                         fonts,
                                                         block.bold ? std::optional<std::size_t>(0) : std::nullopt);
        add_paragraph(glyphs, paragraph, TEXT_LEFT, top, block.style.leading, 0, std::numeric_limits<int>::max());
        // Moves past the lines the text really took, so a long library name that wraps pushes the
        // later blocks down: two lines at a leading of 17 take 34 points.
        top += static_cast<double>(paragraph.lines.size()) * block.style.leading;
    }
    show_glyphs_black(glyphs, cr);
}

}  // namespace

void draw_title_page(cairo_t* cr, PangoContext* context, FontKeeper& fonts, const BookFrame& frame,
                     const TableFacts& table)
{
    draw_blocks(cr, context, fonts, title_blocks(frame, table));
    cairo_show_page(cr);
}

void draw_certification_page(cairo_t* cr, PangoContext* context, FontKeeper& fonts, const BookFrame& frame,
                             const TableFacts& table, const BookPage& number)
{
    // The certification page carries a page number; the title page is drawn without one.
    paint_page_number(cr, number);
    draw_blocks(cr, context, fonts, certification_blocks(frame, table));
    cairo_show_page(cr);
}

}  // namespace ledvora::print

// The breaker must set every cell it takes exactly as pango's layout sets it, glyph for glyph,
// and leave to pango every cell it cannot set so.
#include "generator/catalogue_generator.hpp"
#include "generator/catalogue_writers.hpp"
#include "inventory/inventory_row.hpp"
#include "isis/iso_reader.hpp"
#include "print/book_fonts.hpp"
#include "print/book_form.hpp"
#include "print/cell_breaker.hpp"
#include "print/page_geometry.hpp"
#include "print/paragraph.hpp"
#include "print/print_row.hpp"
#include "set_paragraph_match.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ledvora::print {
namespace {

// Sets the same text twice, by the breaker and by pango's layout, from one context, one style and
// one font keeper, so that a difference can only come from how the text was set. The order of the
// members matters: the context is made from the fonts, and the breaker from the context, the style
// and the keeper, so each must be declared before what uses it.
class CellBreakerTest : public ::testing::Test {
protected:
    BookFonts fonts = load_book_fonts(test::bin_dir() / "resources");
    GObjectPtr<PangoContext> context = book_text_context(fonts);
    PreparedStyle style = prepare_style(TEXT_STYLE);
    FontKeeper kept;
    CellBreaker breaker{context.get(), style, kept};

    // Makes a new layout on each call, so nothing of an earlier text can affect the result;
    // compare() keeps its layouts instead, as it sets many texts.
    SetParagraph by_pango(const std::string& text, double width)
    {
        const GObjectPtr<PangoLayout> layout = styled_layout(context.get(), style, width);
        return typeset_in(layout.get(), text, kept);
    }

    // Compares the breaker with pango for each text at each width; counts what it left to pango.
    std::size_t compare(const std::vector<std::string>& texts, const std::vector<double>& widths)
    {
        // One layout for each width, in the order of the widths, given text after text. This
        // relies on a reused layout setting a text as a fresh one does.
        std::vector<GObjectPtr<PangoLayout>> layouts;
        for (const double width : widths) layouts.push_back(styled_layout(context.get(), style, width));
        // Counts pairs of text and width, not texts: a text refused at three widths adds three.
        std::size_t refused = 0;
        int failures = 0;
        for (const std::string& text : texts) {
            // After ten mismatches the remaining pairs are passed over, which keeps the output
            // readable. The count of refusals is then incomplete, but the test has already failed.
            for (std::size_t w = 0; w < widths.size() && failures < 10; ++w) {
                const std::optional<SetParagraph> ours = breaker.set(text, widths[w]);
                // A refusal is not a mismatch here. The caller must check the returned count, or a
                // breaker that refused everything would pass.
                if (!ours) {
                    ++refused;
                    continue;
                }
                const ::testing::AssertionResult same = same_paragraph(typeset_in(layouts[w].get(), text, kept), *ours);
                if (!same) {
                    ++failures;
                    ADD_FAILURE() << same.message() << " at " << widths[w] << " pt: \"" << text << "\"";
                }
            }
        }
        return refused;
    }
};

std::vector<double> column_widths()
{
    std::vector<double> widths;
    // The text's width is the column's less the padding on both sides, as the book sets it.
    for (const double width : PRINT_COLUMN_WIDTHS) widths.push_back(width - 2 * CELL_PADDING_SIDE);
    return widths;
}

TEST_F(CellBreakerTest, SetsTheCellsOfAGeneratedCatalogueAsPangoDoesAtEveryColumnsWidth)
{
    generator::CatalogueState catalogue(23, generator::TextLengths::Real);
    std::string bytes;
    // The records are joined into one run of bytes and read back, so the texts pass through the
    // reader and the row functions before they reach the breaker.
    for (int i = 0; i < 400; ++i) bytes += generator::iso_record_bytes(generator::next_record(catalogue));
    IsoReader reader = IsoReader::from_bytes(std::move(bytes));
    std::vector<std::string> texts;
    while (auto record = reader.next()) {
        // A record may give several rows, and each row several cells; all of them go into one
        // list, repeated texts included.
        for (InventoryRow& row : expand_copies(record->fields)) {
            for (std::string& cell : printed_cells(print_row(std::move(row)))) {
                if (!cell.empty()) texts.push_back(std::move(cell));
            }
        }
    }
    // Guards against a comparison that passes because it had little to compare: 400 records must
    // give more than 7 filled cells each on average.
    ASSERT_GT(texts.size(), 3000U);
    const std::size_t refused = compare(texts, column_widths());
    // The generator writes Serbian in both scripts, without right-to-left text or emoji.
    EXPECT_EQ(refused, 0U);
}

TEST_F(CellBreakerTest, SetsHardTextsAsPangoDoesAtEveryWidth)
{
    // The spaces and marks here decide where a line may end: U+00A0 forbids a break, U+200B allows
    // one without any width, and U+00AD allows one that shows a hyphen only when taken. The zero
    // byte is added as a string of its own, because a literal converted to a string would end at
    // it.
    const std::vector<std::string> texts{
        "Историја српске књижевности од најстаријих времена до данашњих дана",
        "Najdužareččijasveslovaneprelazeuredjedanpojedanpajedanputzatimjošjednom и кратка",
        "Један  два   три    размаци   у   низу   и на крају   ",
        "   на почетку размаци",
        "без\u00A0прелома\u00A0између\u00A0речи\u00A0овде\u00A0ни\u00A0овде",
        "раста\u00ADвља\u00ADње са ме\u00ADким цр\u00ADти\u00ADца\u00ADма на мно\u00ADго ме\u00ADста",
        "нула\u200Bширока\u200Bразмака\u200Bизмеђу\u200Bречи",
        "Ǹ̃̂̈ a\u0301\u0302\u0303\u0304\u0305\u0306\u0307\u0308\u0309\u030A\u030B\u030C b с марком\u0301 и",
        "Ελληνικά και Latinica и ћирилица (мешано [Latin] {Ελληνικά}) «наводници» „овако“",
        "office affine ffi ffl fi fl — efficient offload AV To Wa Ty Yo LT ‘quoted’",
        "ISBN 978-86-17-12345-6; UDK 821.163.41-31(497.11); 23 cm; 345 стр.; 1.250,00 дин.",
        "http://www.primer.rs/putanja/do/neke/stranice?upit=vrednost&druga=vrednost",
        "crtica-na-mnogo-mesta-i-kosa/crta/takodje—i—duga–crta…tri tačke",
        "Ω≈ç√∫˜µ≤≥÷ ¡™£¢∞§¶•ªº–≠ ÅÍÎÏ˝ÓÔÒÚÆ☃ ŒÆ‰ÇÓ·ÁÍ",
        std::string("неисправни \xFF\xFE бајтови и \xC3 крај"),
        std::string("нула ") + std::string(1, '\0') + " и несимбол \uFDD0 у тексту",
        // Characters of no script stay in the run they stand in.
        "знак\uF6C5из приватне области и \uF6C5 сам",
        "a",
        "W",
        " ",
        "ш",
    };
    std::vector<double> widths;
    // Steps of 0.75 are exact in binary, so no rounding gathers and 175 itself is reached: 233
    // widths in all. At the narrow end long words cannot fit, which forces breaks inside them; at
    // the wide end lines break mostly between words.
    for (double width = 1; width <= 175; width += 0.75) widths.push_back(width);
    const std::size_t refused = compare(texts, widths);
    // None of these may be left to pango, since compare() skips a refused text without comparing
    // it.
    EXPECT_EQ(refused, 0U);
}

TEST_F(CellBreakerTest, ALineThatStartsInsideAWordIsJudgedByItsShapedWidth)
{
    // A line of a long word's rest (ligatures of "ff" among it) whose shaping is a pango unit
    // wider than the cell, though its characters' widths add up to less: pango breaks it
    // between characters, and so must the breaker.
    const std::string text(
        "\xb9 \xce\xac\xd0\xb7\xce\x95\xce\xbb\xcc\xbb"
        "B\x88\xd0\xb0\xd0\xbd\xd0\xbe [Latin\xce\xba\xce\xac}) \xc2\xab\xd0\xbd\xcd\x92\x00\xb2\xd0\xb8\xc2\xc3 \xe2"
        "\x80\xe2\x80\x98ovd\xbd\xe2\x80rics-varl\xbb\xd0\xb8"
        "DFKaHHHHHHHHH\xbd\xd0\xbe [Latkn\xc8\xba\xce"
        "\xac\xd0\xbe\xd0\xb4\xd0\xbd\xd0\xb8\xd1\x86\xd0\xb8\xc2\xc3 \xe2\x80\xe2\x80\x98ovd\xbd\xe2\x80rics-varl\xbb\xd0\xb8"
        "DFKaiSho-"
        "SB\x88\xd0\xb0\xd0\xbd\xd0\xfe\x88\xd0\xb0\xd0\xbd\xd0\xbe [Latin\xce\xba\xce\xac}) \xc2\xab\xd0\xbd\xcd\xb0\xd0\xb2\xd0\xb8\xc2\xc3 \xe2rics"
        "-varl\xbb\xd0\xb8"
        "DFKaHHHHHHHHHHHHHHHHHo-SB\x88\xd0\xb0\xd0\xbd\xd0\xbe [Latin\xce"
        "\xba\xce\xac}) \xc2\xab\xd0\xbd\xcd\xb0\xd0\xb2\xd0\xb8\xc2\xc3 \xe2\x80\xe2\x80\x98HHHHHHHHHHHHHHo-SB\x88\xd0\xb0\xd0\xbd\xd0"
        "\xbe [Latin\xce\xba\xce\xac}) \xc2\xab\xd0\xbd\xcd\xb0\xd0\xb2\xd0\xb8\xc2\xc3 \xe2\x80\xe2\x80\x98HHHHHH.HHHiSho-"
        "SB\x88\xd0\xb0\xd0\xbd\xd0\xbe [Latkn\xc8\xba\xce\xac\xd0\xbe\xd0\xb4\xd0\xbd\xd0\xb8\xd1\x86\xd0\xb8\xc2\xc3 \xe2\x80\xe2\x80\x98ovd\xbd\xe2\x80ri"
        "cs-varl\xbb\xd0\xb8"
        "DFKaiSho-SB\x88\xd0\xb0\xd0\xbd\xd0\xbe\x88\xd0\xb0\xd0\xbd\xd0\xbe [Latin\xce\xba\xce\xac})"
        " \xc2\xab\xd0\xbd\xcd\xb0\xd0\xb2\xd0\xb8\xc2\xc3 \xe2rics-varl\xbb\xd0\xb8"
        "DFKaHHHHHHHHHHHHHHHHH"
        "o-SB\x88\xd0\xb0\xd0\xbd\xd0\xbe [Latin\xce\xba\xce\xac}) \xc2\xab\xd0\xbd\xcd\xb0\xd0\xb2\xd0\xb8\xc2\xc3 \xe2\x80\xe2\x80\x98HHHHH"
        "H.HHHiSho-SB\x88\xd0\xb0\xd0\xbd\xd0\xbe [L\x00kk\x00"
        "ffffffffffffffffffffff"
        "ffffatkn\xc8\xba\xce\xac\xd0\xbe\xd0\xb4\xd0\xbd\xd0\xb8\xd1\x86\xd0\xb8\xc2\xc3 \xe2\x80\xe2\x80\x98ovd\xbd\xe2\x80rics-varl\xbb"
        "\xd0\xb8"
        "DFKaiSho-SB\x88\xd0\xb0\xd0\xbd\xd0\xbe\x88\xd0\xb0\xd0\xbd\xd0\xbe [Latin\xce\xba\xce\xac}) \xc2\xab\xd0\xbd\xcd\xb0\xd0"
        "\xb2\xd0\xb8\xc2\xc3 \xe2\x80\xe2\x80\x98on\xce\xba\xce\xac}) \xc2\xab\xd0\xbd\xcd\xb0\xd0\xb2\xd0\xb4\xd0\xbe\xd0\xbd\xd0\xb8\x80\xe2\x80\x98on\xce\xba\xce\xac})"
        " \xc2\xab\xd0\xbd\xcd\xb0\xd0\xb2\xd0\xb4\xd0\xbe\xd0\xbd\xd0\xb8\xd1\x86\xd0\xb8\xc2\xc3 \xe2\x80\xe2\x80\x98ovd\xbd\xe2\x99",
        755);
    // The length 755 is given with the text because it holds zero bytes, at the first of which it
    // would otherwise end. The width belongs to the case as much as the text does: the line is too
    // wide by a single pango unit, 1/1024 of a device unit, so another width may not reach this
    // decision.
    EXPECT_EQ(compare({text}, {52.5}), 0U);
}

TEST_F(CellBreakerTest, LeavesToPangoWhatOnlyItsLayoutDoes)
{
    // One such character makes the breaker refuse the whole text, including the words around it
    // that it could set. The last text has only plain letters and is refused for its length, one
    // byte over LAYOUT_PIECE_BYTES.
    const std::vector<std::string> refused{
        "наслов עברית у тексту",
        "наслов العربية у тексту",
        "табулатор\tу тексту",
        "ред\nпо ред",
        "емоџи \U0001F600 у тексту",
        "кинески 中文 у тексту",
        "изолат \u2068текст\u2069",
        "срце \u2764\uFE0F овде",
        "рука \u261D горе",  // which a skin tone could follow
        // Pango's own box for a mark or a filler the font lacks, as wide as pango makes it.
        "знак\u059Bкоји фонт нема",
        "пуњење \u1160 корејско",
        "формат \U0001BCA0 стенографије",
        "хифенација\u2027тачка",
        "знак \uFFFD\u07EE\uFFFD0 нко",
        "тачка \uFFFD\u05B8 хебрејска",  // a mark of a right-to-left script, which asks for no direction
        std::string(LAYOUT_PIECE_BYTES + 1, 'x'),
    };
    for (const std::string& text : refused) {
        EXPECT_FALSE(breaker.set(text, 60)) << text;
        EXPECT_FALSE(by_pango(text, 60).lines.empty()) << text;  // which pango still sets
    }
    // The same breaker, after all those refusals, must still set an ordinary text as pango does: a
    // refused text may leave nothing behind that changes the next one.
    const std::optional<SetParagraph> plain = breaker.set("обичан текст", 60);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(same_paragraph(by_pango("обичан текст", 60), *plain));
    // An empty text is taken, not refused, and gives a paragraph without lines. The generated
    // cells above do not cover this, as empty ones are left out there.
    EXPECT_TRUE(breaker.set("", 60)->lines.empty());
}

}  // namespace
}  // namespace ledvora::print

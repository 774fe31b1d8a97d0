#include "base/failure.hpp"
#include "print/book_fonts.hpp"
#include "print/book_writer.hpp"
#include "print/drawing_fonts.hpp"
#include "print/gobject_ptr.hpp"
#include "print/page_glyphs.hpp"
#include "print/paragraph.hpp"
#include "resources/resource_dir.hpp"
#include "test_support.hpp"

#include <cairo-pdf.h>
#include <gtest/gtest.h>
#include <pango/pangofc-font.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define LEDVORA_DUP _dup
#define LEDVORA_DUP2 _dup2
#define LEDVORA_CLOSE _close
#define LEDVORA_FILENO _fileno
#else
#include <unistd.h>
#define LEDVORA_DUP ::dup
#define LEDVORA_DUP2 ::dup2
#define LEDVORA_CLOSE ::close
#define LEDVORA_FILENO ::fileno
#endif

namespace ledvora::print {
namespace {

using test::TempDir;

std::filesystem::path fonts_dir()
{
    return test::bin_dir() / "resources";
}

TEST(BookFonts, FoundBesideTheRunningProgram)
{
    EXPECT_EQ(resource_dir(), std::filesystem::canonical(test::bin_dir()) / "resources");
}

TEST(BookFonts, AMissingOrBrokenFileFailsNamingIt)
{
    struct Case {
        bool regular_present;
        bool bold_broken;
        std::string named;
    };
    const Case cases[] = {
        {false, false, "„DejaVuSans.ttf“ није пронађен"},
        {true, false, "„DejaVuSans-Bold.ttf“ није пронађен"},
        {true, true, "„DejaVuSans-Bold.ttf“ није могуће учитати"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (c.regular_present) std::filesystem::copy_file(fonts_dir() / "DejaVuSans.ttf", dir / "DejaVuSans.ttf");
        if (c.bold_broken) test::write_file(dir / "DejaVuSans-Bold.ttf", "no font here");
        const std::string message = test::failure_message([&] { load_book_fonts(dir.path()); });
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
    }
}

// Standard error sent to a file while it lives, to see what a library writes there.
class StderrCapture {
public:
    explicit StderrCapture(const std::filesystem::path& file) : file_(std::fopen(test::path_text(file).c_str(), "wb"))
    {
        std::fflush(stderr);
        saved_ = LEDVORA_DUP(2);
        LEDVORA_DUP2(LEDVORA_FILENO(file_), 2);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    void restore()
    {
        if (saved_ < 0) return;
        std::fflush(stderr);
        LEDVORA_DUP2(saved_, 2);
        LEDVORA_CLOSE(saved_);
        std::fclose(file_);
        saved_ = -1;
    }

private:
    std::FILE* file_;
    int saved_ = -1;
};

// The fonts are opened only when text is first set: removed after loading (an upgrade under a
// running book), the book fails naming the font file, and the library's own English warnings
// stay off the console.
TEST(BookFonts, AFontFileRemovedUnderARunningBookIsNamedAndTheLibraryStaysQuiet)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "fonts");
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        std::filesystem::copy_file(fonts_dir() / name, dir / "fonts" / name);
    }
    const BookFonts fonts = load_book_fonts(dir / "fonts");
    std::filesystem::remove(dir / "fonts" / "DejaVuSans.ttf");
    std::vector<PrintRow> rows(3);
    for (PrintRow& row : rows) row = {"12", "01.02.2020", "Аутор", "Наслов"};
    std::string text;
    {
        StderrCapture capture(dir / "stderr");
        text = test::user_text([&] { write_book(fonts, rows, BookSettings{}, dir / "book.pdf"); });
    }
    EXPECT_TRUE(test::contains(text, "фонт „" + test::path_text(dir / "fonts" / "DejaVuSans.ttf") +
                                         "“ више не може да се прочита"))
        << text;
    EXPECT_EQ(test::read_file(dir / "stderr"), "");
}

// The file behind the font that a family and weight resolve to.
std::string resolved_file(const BookFonts& fonts, const char* family, PangoWeight weight)
{
    const auto context = book_text_context(fonts);
    FontDescriptionPtr description(pango_font_description_new());
    pango_font_description_set_family(description.get(), family);
    pango_font_description_set_weight(description.get(), weight);
    pango_font_description_set_absolute_size(description.get(), 9 * PANGO_SCALE);
    GObjectPtr<PangoFont> font(pango_font_map_load_font(fonts.font_map.get(), context.get(), description.get()));
    if (!font) return "(none)";
    FcChar8* file = nullptr;
    FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(font.get())), FC_FILE, 0, &file);
    return std::filesystem::path(reinterpret_cast<const char*>(file)).filename().string();
}

TEST(BookFonts, TheFamilyHoldsTheTwoFilesAndNothingElse)
{
    const BookFonts fonts = load_book_fonts(fonts_dir());
    EXPECT_EQ(resolved_file(fonts, "Serbian", PANGO_WEIGHT_NORMAL), "DejaVuSans.ttf");
    EXPECT_EQ(resolved_file(fonts, "Serbian", PANGO_WEIGHT_BOLD), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(resolved_file(fonts, "SerbianBold", PANGO_WEIGHT_NORMAL), "DejaVuSans-Bold.ttf");
    // A family of the system's finds one of the two files, never a font of the system.
    for (const char* other : {"monospace", "Liberation Serif", "Noto Sans CJK SC", "Emoji"}) {
        const std::string file = resolved_file(fonts, other, PANGO_WEIGHT_NORMAL);
        EXPECT_TRUE(file == "DejaVuSans.ttf" || file == "DejaVuSans-Bold.ttf") << other << ": " << file;
    }
}

struct Lines {
    std::vector<int> baselines;  // pango units
    std::vector<int> widths;
    std::vector<std::string> texts;
};

Lines lines_of(const Paragraph& paragraph)
{
    Lines lines;
    LayoutIterPtr iter(pango_layout_get_iter(paragraph.layout.get()));
    const char* text = pango_layout_get_text(paragraph.layout.get());
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter.get(), nullptr, &logical);
        lines.baselines.push_back(pango_layout_iter_get_baseline(iter.get()));
        lines.widths.push_back(logical.width);
        const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter.get());
        lines.texts.emplace_back(text + line->start_index, static_cast<std::size_t>(line->length));
    } while (pango_layout_iter_next_line(iter.get()));
    return lines;
}

TEST(Paragraph, LinesAtTheStylesLeadingWithinTheirWidth)
{
    const BookFonts fonts = load_book_fonts(fonts_dir());
    const auto context = book_text_context(fonts);
    const std::string words = "Андрић Иво; На Дрини ћуприја : роман; Београд, Просвета, 1945 — друго издање";
    const std::string long_word(120, 'W');
    for (const ParagraphStyle& style : {TEXT_STYLE, HEAD_STYLE, SUMMARY_STYLE}) {
        const PreparedStyle prepared = prepare_style(style);
        for (const std::string& text : {words, long_word, words + "\n" + long_word}) {
            const double width = 42;
            const Paragraph paragraph = make_paragraph(context.get(), prepared, text, width);
            const Lines lines = lines_of(paragraph);
            ASSERT_EQ(static_cast<int>(lines.baselines.size()), paragraph.lines);
            ASSERT_GT(paragraph.lines, 2);
            for (std::size_t i = 1; i < lines.baselines.size(); ++i) {
                EXPECT_EQ(lines.baselines[i] - lines.baselines[i - 1], std::lround(style.leading * PANGO_SCALE))
                    << style.size << " pt, line " << i;
            }
            for (const int line_width : lines.widths) EXPECT_LE(line_width, width * PANGO_SCALE);
            // Broken words keep their letters and get no hyphen.
            std::string joined;
            for (const std::string& line : lines.texts) joined += line;
            std::string expected = text;
            std::erase(expected, '\n');
            std::erase(joined, '\n');
            EXPECT_EQ(joined, expected);
        }
    }
}

TEST(Paragraph, TextIsNeverMarkupAndAlwaysValid)
{
    const BookFonts fonts = load_book_fonts(fonts_dir());
    const auto context = book_text_context(fonts);
    const PreparedStyle style = prepare_style(TEXT_STYLE);
    const Paragraph markup = make_paragraph(context.get(), style, "<b>&amp;</b>", 500);
    EXPECT_STREQ(pango_layout_get_text(markup.layout.get()), "<b>&amp;</b>");
    const Paragraph broken = make_paragraph(context.get(), style, std::string("a\0b\xff", 4), 500);
    EXPECT_STREQ(pango_layout_get_text(broken.layout.get()), "a\uFFFDb\uFFFD");
    const std::pair<const char*, const char*> noncharacters[] = {
        {"a\uFFFEb\uFFFF", "a\uFFFDb\uFFFD"},
        {"\uFDD0\uFDEF\uFDCF\uFDF0", "\uFFFD\uFFFD\uFDCF\uFDF0"},
        {"\U0001FFFE\U0010FFFF\U0010FFFD\u3FFF", "\uFFFD\uFFFD\U0010FFFD\u3FFF"},
    };
    for (const auto& [text, shown] : noncharacters) {
        const Paragraph paragraph = make_paragraph(context.get(), style, text, 500);
        EXPECT_STREQ(pango_layout_get_text(paragraph.layout.get()), shown) << text;
    }
    EXPECT_EQ(make_paragraph(context.get(), style, "", 500).lines, 0);
}

TEST(PageGlyphs, AParagraphDrawnAloneTellsWhetherCairoAcceptsIt)
{
    // What a page that failed uses to find the cell at fault: a cell whose characters cairo
    // refuses (here a noncharacter, put past the typesetter by hand) is found, a good one is not.
    const BookFonts fonts = load_book_fonts(fonts_dir());
    const auto context = book_text_context(fonts);
    FontKeeper kept;
    const SetParagraph good = typeset_paragraph(context.get(), prepare_style(TEXT_STYLE), "До\uFFFDбро", 100, kept);
    ASSERT_FALSE(good.lines.empty());
    EXPECT_TRUE(paragraph_draws(good));
    EXPECT_TRUE(paragraph_draws(SetParagraph{}));
    // U+FFFD becomes U+FFFF: the same bytes in number, so the clusters still fit the text.
    SetParagraph refused = good;
    bool replaced = false;
    for (SetLine& line : refused.lines) {
        for (GlyphRun& run : line.runs) {
            const std::size_t at = run.text.find("\uFFFD");
            if (at == std::string::npos) continue;
            run.text.replace(at, 3, "\xEF\xBF\xBF");
            replaced = true;
        }
    }
    ASSERT_TRUE(replaced);
    EXPECT_FALSE(paragraph_draws(refused));
}

// The PDF cairo writes in memory for `pages`, one paragraph a page, its creation time left out;
// the pages' text is gathered in `glyphs`, or in a new collection for each page when it is null,
// and shown in `fonts` (none: the runs' own fonts).
std::string pdf_of_pages(const std::vector<const SetParagraph*>& pages, PageGlyphs* glyphs,
                         DrawingFonts* fonts = nullptr)
{
    std::string pdf;
    const auto keep = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    {
        const CairoSurfacePtr surface(cairo_pdf_surface_create_for_stream(keep, &pdf, 300, 300));
        const CairoPtr cr(cairo_create(surface.get()));
        for (const SetParagraph* page : pages) {
            PageGlyphs fresh;
            PageGlyphs& used = glyphs != nullptr ? *glyphs : fresh;
            used.fonts = fonts;
            add_paragraph(used, *page, 10, 10, 12, 0, static_cast<int>(page->lines.size()));
            show_glyphs(used, cr.get());
            cairo_show_page(cr.get());
        }
    }
    const std::size_t date = pdf.find("/CreationDate");
    if (date != std::string::npos) pdf.erase(date, pdf.find('\n', date) - date);
    return pdf;
}

TEST(PageGlyphs, ACollectionUsedAgainShowsOnlyEachNewPage)
{
    // A drawing thread gathers every page it draws in one collection: what an earlier page left
    // in its buffers (a font the next page does not use, longer runs) must not show again.
    const BookFonts fonts = load_book_fonts(fonts_dir());
    const auto context = book_text_context(fonts);
    FontKeeper kept;
    const std::string summary = "Укупно 1.234 примерка на 56 страна\nпоследњи ред, подебљан и дужи од свих";
    const SetParagraph long_bold = typeset_paragraph(context.get(), prepare_style(SUMMARY_STYLE), summary, 150, kept,
                                                     summary.find('\n') + 1);
    const SetParagraph short_plain = typeset_paragraph(context.get(), prepare_style(TEXT_STYLE), "Иво Андрић, 1945",
                                                       150, kept);
    ASSERT_GT(long_bold.lines.size(), short_plain.lines.size());
    const std::vector<const SetParagraph*> pages = {&long_bold, &short_plain, &long_bold, &short_plain};
    const std::string expected = pdf_of_pages(pages, nullptr);
    ASSERT_NE(expected.find("/FontFile2"), std::string::npos);
    PageGlyphs used;
    EXPECT_EQ(pdf_of_pages(pages, &used), expected);
    EXPECT_EQ(used.forward_used, 0U);
}

TEST(PageGlyphs, ADrawingThreadsTwinFontsDrawWhatTheSharedOnesDraw)
{
    // Each drawing thread shows the runs in fonts of its own, so that the threads do not take
    // turns at the shared fonts' locks: they must be other fonts, and give the same page.
    const BookFonts fonts = load_book_fonts(fonts_dir());
    const auto context = book_text_context(fonts);
    FontKeeper kept;
    const std::string text = "Укупно 1.234 примерка, „Đorđe“ — fi ffl 12,5 %\nпоследњи ред, подебљан";
    const SetParagraph paragraph = typeset_paragraph(context.get(), prepare_style(SUMMARY_STYLE), text, 150, kept,
                                                     text.find('\n') + 1);
    ASSERT_GT(paragraph.lines.size(), 2U);
    const std::string shared = pdf_of_pages({&paragraph}, nullptr);
    ASSERT_NE(shared.find("/FontFile2"), std::string::npos);
    DrawingFonts first(0);
    DrawingFonts second(1);
    for (const SetLine& line : paragraph.lines) {
        for (const GlyphRun& run : line.runs) {
            cairo_scaled_font_t* twin = first.twin(run.font);
            EXPECT_NE(twin, run.font);
            EXPECT_EQ(first.twin(run.font), twin);
            EXPECT_NE(second.twin(run.font), twin);
            EXPECT_EQ(cairo_scaled_font_status(twin), CAIRO_STATUS_SUCCESS);
        }
    }
    EXPECT_EQ(pdf_of_pages({&paragraph}, nullptr, &first), shared);
    EXPECT_EQ(pdf_of_pages({&paragraph}, nullptr, &second), shared);
}

TEST(Paragraph, InkOutsideItsBoxIsMarked)
{
    // Only a paragraph whose ink leaves its lines' boxes is drawn clipped, on its own; ordinary
    // text, accents and descenders included, is drawn with the rest of the page.
    const BookFonts fonts = load_book_fonts(fonts_dir());
    const auto context = book_text_context(fonts);
    const PreparedStyle style = prepare_style(TEXT_STYLE);
    std::string piled = "а";
    for (int i = 0; i < 40; ++i) piled += "\u0489\u20DD";
    const std::pair<std::string, bool> cases[] = {
        {"Ђурђевдан, Љубљана; Ćirić Šđž — gjpqy ÅÉ", false},
        {std::string(300, 'W'), false},  // broken to fit, not overflowing
        {piled, true},
    };
    for (const auto& [text, outside] : cases) {
        FontKeeper kept;
        EXPECT_EQ(typeset_paragraph(context.get(), style, text, 100, kept).ink_outside, outside) << text;
    }
}

TEST(Paragraph, ALongTextSetPieceByPieceBreaksAsWhole)
{
    // A long text is laid out a piece at a time so that an unbroken word does not cost the
    // square of its length; its lines are those of the whole text laid out at once.
    const BookFonts fonts = load_book_fonts(fonts_dir());
    const auto context = book_text_context(fonts);
    const PreparedStyle style = prepare_style(TEXT_STYLE);
    std::string words;
    for (int i = 0; i < 400; ++i) words += (i % 7 == 0 ? "реч\n" : i % 3 == 0 ? "дужа-реч " : "а ");
    std::string mixed;
    for (int i = 0; i < 1500; ++i) mixed += i % 50 == 49 ? " " : i % 2 ? "ж" : "W\u0301";
    const std::string texts[] = {
        std::string(12000, 'x'),
        [] {
            std::string t;
            for (int i = 0; i < 6000; ++i) t += "ж";
            return t;
        }(),
        words,
        mixed,
        std::string(3000, 'x') + "\uFFFF" + std::string(3000, 'y'),
    };
    for (const std::string& text : texts) {
        FontKeeper kept;
        const SetParagraph pieces = typeset_paragraph(context.get(), style, text, 100, kept);
        const Paragraph whole_layout = make_paragraph(context.get(), style, text, 100);
        const SetParagraph whole = set_paragraph(whole_layout.layout.get(), kept);
        ASSERT_EQ(pieces.lines.size(), whole.lines.size()) << text.substr(0, 20);
        ASSERT_GT(pieces.lines.size(), 20u);
        for (std::size_t l = 0; l < whole.lines.size(); ++l) {
            const SetLine& a = pieces.lines[l];
            const SetLine& b = whole.lines[l];
            ASSERT_EQ(a.runs.size(), b.runs.size()) << l;
            EXPECT_DOUBLE_EQ(a.width, b.width) << l;
            EXPECT_DOUBLE_EQ(a.baseline, b.baseline) << l;
            for (std::size_t r = 0; r < a.runs.size(); ++r) {
                EXPECT_EQ(a.runs[r].text, b.runs[r].text) << l;
                ASSERT_EQ(a.runs[r].glyphs.size(), b.runs[r].glyphs.size()) << l;
                for (std::size_t g = 0; g < a.runs[r].glyphs.size(); ++g) {
                    EXPECT_EQ(a.runs[r].glyphs[g].index, b.runs[r].glyphs[g].index);
                    EXPECT_DOUBLE_EQ(a.runs[r].glyphs[g].x, b.runs[r].glyphs[g].x);
                }
            }
        }
    }
}

}  // namespace
}  // namespace ledvora::print

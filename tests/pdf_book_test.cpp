/*
 * Prints small databases through pdf() and judges each book from outside, by running the poppler
 * programs on the PDF and searching what they print. The PdfBook fixture supplies a temporary
 * folder, a database path and a Book wrapped around pdftotext. A test writes rows, prints them,
 * then asks Book for the whole text, one page or the boxes of words. A fixture test that prints
 * more than once writes to the same PDF path, so whatever it wants to compare must be read before
 * the next pdf() call. Fixture tests are skipped where pdftotext or pdfinfo is not installed.
 */
#include "pdf_test_support.hpp"
#include "print/book_form.hpp"
#include "print/page_geometry.hpp"
#include "print/pdf_book.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <system_error>
#include <string>
#include <vector>

namespace ledvora {
namespace {

using test::numbered_row;
using test::ProcessResult;
using test::TempDir;
using test::write_working_database;

// A non-zero exit is recorded as a test failure together with the program's error text, but EXPECT
// does not stop the caller: whatever was printed is still returned, and that may be nothing.
std::string run_tool(const std::filesystem::path& tool, const std::vector<std::string>& arguments)
{
    const ProcessResult result = test::run_program(tool, arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

// Holds paths only, so each question runs pdftotext again and is answered from the PDF as it is at
// that moment.
struct Book {
    std::filesystem::path pdftotext;
    std::filesystem::path file;

    // The page is counted from 1 by its place in the file, not by the number printed on it: in a
    // book that starts at 5, page_text(1) returns the page that carries 5. The closing "-" sends
    // the text to standard output.
    std::string page_text(int page) const
    {
        const std::string n = std::to_string(page);
        return run_tool(pdftotext, {"-f", n, "-l", n, file.string(), "-"});
    }
    std::string text() const { return run_tool(pdftotext, {file.string(), "-"}); }

    // A word's box in points. y grows downwards from the top of the page, so y_min is the upper
    // edge and y_max the lower.
    struct Word {
        std::string text;
        double x_min, y_min, x_max, y_max;
    };
    // Reads the XHTML of pdftotext -bbox by plain searching. The text is taken as it stands
    // between the tags, so a character written there as an entity is not turned back.
    std::vector<Word> words(int page) const
    {
        const std::string n = std::to_string(page);
        const std::string xhtml = run_tool(pdftotext, {"-bbox", "-f", n, "-l", n, file.string(), "-"});
        // <word xMin="…" yMin="…" xMax="…" yMax="…">text</word>
        std::vector<Word> found;
        // The search starts at the word's own tag, so the first hit is that word's attribute,
        // which has to be present. The 2 steps over the equals sign and the opening quote: for
        // xMin the number begins 4 + 2 = 6 characters after the start of the name.
        const auto number_after = [&](std::size_t at, const std::string& name) {
            const std::size_t start = xhtml.find(name + "=\"", at) + name.size() + 2;
            return std::stod(xhtml.substr(start, xhtml.find('"', start) - start));
        };
        for (std::size_t at = xhtml.find("<word "); at != std::string::npos; at = xhtml.find("<word ", at + 1)) {
            const std::size_t text_start = xhtml.find('>', at) + 1;
            const std::string text = xhtml.substr(text_start, xhtml.find("</word>", text_start) - text_start);
            found.push_back(Word{text, number_after(at, "xMin"), number_after(at, "yMin"), number_after(at, "xMax"),
                                 number_after(at, "yMax")});
        }
        return found;
    }
};

// Dereferences the path of pdfinfo unchecked, so it may be called only where the fixture's SetUp
// has found that program. Without a "Pages:" line the failure is recorded and 0 returned.
int page_count(const std::filesystem::path& file)
{
    const auto pdfinfo = test::poppler_tool("pdfinfo");
    const std::string info = run_tool(*pdfinfo, {file.string()});
    const std::size_t at = info.find("Pages:");
    EXPECT_NE(at, std::string::npos) << info;
    // The 6 is the length of "Pages:"; std::stoi skips the blanks that follow it.
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

// Counts occurrences that do not overlap, since the search goes on behind each hit: "aa" is found
// twice in "aaaa". The part must not be empty, or the search would stay where it is.
std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// Enough rows, each of two or three lines, for three pages.
std::vector<InventoryRow> many_rows()
{
    std::vector<InventoryRow> rows;
    // Tests rely on these numbers being 1 to 80 without gaps: 80 is expected as the last number of
    // the whole book, and the range 3 to 77 as 75 copies.
    for (int i = 1; i <= 80; ++i) {
        rows.push_back(numbered_row(std::to_string(i), "Наслов публикације број " + std::to_string(i) +
                                                           " са поднасловом који заузима више редова у ћелији"));
    }
    return rows;
}

// Sets only the page number's start and place; everything else keeps its default.
PrintOptions placed(std::int64_t start_page, PageMargin margin, PagePosition position)
{
    PrintOptions options;
    options.start_page = start_page;
    options.page_margin = margin;
    options.page_position = position;
    return options;
}

class PdfBook : public ::testing::Test {
protected:
    // GTEST_SKIP returns from here and keeps the test's body from running, so a body can count on
    // both programs being there and on the paths below being set.
    void SetUp() override
    {
        const auto tool = test::poppler_tool("pdftotext");
        if (!tool || !test::poppler_tool("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
        book.pdftotext = *tool;
        // This name and the database's are Cyrillic, so the fixture's tests also take paths
        // outside ASCII through the writer and the poppler programs.
        book.file = dir / "књига.pdf";
        db = dir / "радна.sqlite";
    }
    TempDir dir;
    std::filesystem::path db;
    Book book;
};

TEST_F(PdfBook, DefaultsPrintEveryNumberedRowAndCloseWithTheSummary)
{
    InventoryRow dated = numbered_row("2", "Друга");
    // Cells hold short codes that the book prints in full: 010203 becomes 01.02.2003., t becomes
    // тврди and p becomes поклон.
    dated[DATUM] = "010203";
    dated[POVEZ] = "t";
    dated[NABAVKA] = "p";
    // Written in the order 2, no number, 1. The book has to put 1 before 2 and leave out the row
    // without a number.
    write_working_database(db, {dated, numbered_row("", "Без броја"), numbered_row("1", "Прва")});
    pdf(db, book.file);

    EXPECT_EQ(page_count(book.file), 1);
    const std::string text = book.text();
    EXPECT_NE(text.find("ИНВЕНТАРНИ ЛИСТ ЗА МОНОГРАФСКЕ ПУБЛИКАЦИЈЕ"), std::string::npos);
    EXPECT_NE(text.find("Прва"), std::string::npos);
    EXPECT_NE(text.find("01.02.2003."), std::string::npos);
    EXPECT_NE(text.find("тврди"), std::string::npos);
    EXPECT_NE(text.find("поклон"), std::string::npos);
    EXPECT_EQ(text.find("Без броја"), std::string::npos);
    // The two counts differ on purpose: the total of 3 includes the row without an inventory
    // number, while the inventoried copies further down come to 2.
    EXPECT_NE(text.find("Укупан број записа: 3"), std::string::npos);
    EXPECT_NE(text.find("Одабрани опсег инвентарних бројева од почетка до краја."), std::string::npos);
    EXPECT_NE(text.find("Укупно инвентарисаних јединица библиотечке грађе (књига): 2"), std::string::npos);
    EXPECT_LT(text.find("Прва"), text.find("Друга"));
}

TEST_F(PdfBook, AnInventoryNumberOfUpToTwelveCharactersIsPrintedWholeOnOneLine)
{
    // Longer than the 26 points of the first column holds at the text's size: each is set
    // smaller in its cell, on one line, and the row keeps the height its other cells give it.
    const std::vector<std::string> numbers = {"123456",     "A528342",     "00052022",     "A1234567",    "123456789",
                                              "A123456789", "12345678901", "A12345678901", "000000000001"};
    std::vector<InventoryRow> rows;
    for (const std::string& number : numbers) rows.push_back(numbered_row(number, "Наслов"));
    // A short number that fits at the ordinary size; the height of its box is the measure for the
    // others.
    rows.push_back(numbered_row("7", "Наслов"));
    write_working_database(db, rows);
    pdf(db, book.file);

    const std::vector<Book::Word> words = book.words(1);
    // Compares whole words, so a number broken over two lines is not found and gives null. The
    // pointer leads into words, which must stay unchanged while it is used.
    const auto word_of = [&](const std::string& text) -> const Book::Word* {
        for (const Book::Word& word : words) {
            if (word.text == text) return &word;
        }
        return nullptr;
    };
    const Book::Word* short_number = word_of("7");
    ASSERT_NE(short_number, nullptr);
    for (const std::string& number : numbers) {
        const Book::Word* word = word_of(number);
        ASSERT_NE(word, nullptr) << number << ": whole, one word on one line";
        // The right limit is 39.1299 + 32 - 3 = 68.1299, with 0.01 for rounding. The column is 32
        // points wide, and 3 points off each side leave the 26 named above.
        EXPECT_LE(word->x_max, 39.1299 + 32 - 3 + 0.01) << number << ": within its cell";
        // A number that needed no smaller size keeps the text's size.
        EXPECT_LE(word->y_max - word->y_min, short_number->y_max - short_number->y_min + 0.01) << number;
    }
    // Used without a null check, as is twelve below: the loop above has already asserted that
    // every one of the numbers was found.
    const Book::Word* six = word_of("123456");
    EXPECT_NEAR(six->y_max - six->y_min, short_number->y_max - short_number->y_min, 0.01)
        << "six characters fit as they are";
    const Book::Word* twelve = word_of("A12345678901");
    EXPECT_LT(twelve->y_max - twelve->y_min, short_number->y_max - short_number->y_min) << "twelve are set smaller";
    // Every row is one line high, as the other cells make it: the numbers did not add lines.
    std::vector<double> title_tops;
    for (const Book::Word& word : words) {
        if (word.text == "Наслов") title_tops.push_back(word.y_min);
    }
    // One title per row on page 1 also shows that all ten rows fit on that page, so the distances
    // below are not disturbed by a page break.
    ASSERT_EQ(title_tops.size(), rows.size());
    // The distance between the first two rows is the measure, so comparing starts with the third.
    // A number that wrapped would make its row higher and one distance larger than the rest.
    for (std::size_t i = 2; i < title_tops.size(); ++i) {
        EXPECT_NEAR(title_tops[i] - title_tops[i - 1], title_tops[1] - title_tops[0], 0.01) << i;
    }
}

TEST_F(PdfBook, PageNumbersStandWhereTheyAreAsked)
{
    write_working_database(db, many_rows());
    struct Case {
        PrintOptions options;
        bool bottom, right;
    };
    // The last case starts at 1000, so its numbers have four digits: text set flush right must
    // then begin further left, while its right edge stays put.
    const Case cases[] = {
        {PrintOptions{}, false, false},
        {placed(5, PageMargin::Top, PagePosition::Right), false, true},
        {placed(5, PageMargin::Bottom, PagePosition::Center), true, false},
        {placed(1000, PageMargin::Bottom, PagePosition::Right), true, true},
    };
    constexpr double DEJAVU_ASCENT = 0.928;  // of the em, as the embedded font reports it
    constexpr double DEJAVU_DESCENT = 0.236;
    for (const Case& c : cases) {
        pdf(db, book.file, c.options);
        const int pages = page_count(book.file);
        ASSERT_GE(pages, 3);
        // A start page may also be held as text, and std::get would throw on that; the cases here,
        // the default included, hold whole numbers.
        const std::int64_t start = std::get<std::int64_t>(c.options.start_page);
        for (int page = 1; page <= pages; ++page) {
            const std::string expected = std::to_string(start + page - 1);
            const auto words = book.words(page);
            ASSERT_FALSE(words.empty());
            // The number stands above the title line, or below the table.
            std::vector<Book::Word> numbers;
            for (const Book::Word& word : words) {
                // The bands are kept apart from other text: a number at the top has its baseline
                // at 14 and the title at 27, while one at the bottom has it at 841.8898 - 18 =
                // 823.8898.
                if (word.y_max < 17 || word.y_min > 800) numbers.push_back(word);
            }
            // Both bands are searched whatever the case asks for, so a number printed in both
            // margins, or other text straying into them, fails here. A number in the wrong margin
            // fails at the baseline below.
            ASSERT_EQ(numbers.size(), 1u) << "page " << page;
            const Book::Word& number = numbers[0];
            EXPECT_EQ(number.text, expected);
            // The box spans ascent plus descent, 0.928 + 0.236 = 1.164 em, so the baseline lies
            // 0.928 / 1.164, about 0.797, of the way down. In a box 10 points high that is 7.97
            // points below y_min.
            const double baseline = number.y_min +
                                    (number.y_max - number.y_min) * DEJAVU_ASCENT / (DEJAVU_ASCENT + DEJAVU_DESCENT);
            EXPECT_NEAR(baseline, c.bottom ? 841.8898 - 18 : 14, 0.1) << expected;
            // A number at the right is checked by its right edge and a centred one by its middle,
            // so the expected value does not depend on how many digits it has. 297.6378 is half of
            // A4's width of 595.2756 points.
            if (c.right) {
                EXPECT_NEAR(number.x_max, 578.2677, 0.02) << expected;
            } else {
                EXPECT_NEAR((number.x_min + number.x_max) / 2, 297.6378, 0.02) << expected;
            }
            // Looked for on each page, since the title line is repeated above the table along with
            // the headings.
            const auto title = std::find_if(words.begin(), words.end(),
                                            [](const Book::Word& word) { return word.text == "ИНВЕНТАРНИ"; });
            ASSERT_NE(title, words.end());
            EXPECT_NEAR(title->x_min, 38.9921, 0.02);
            EXPECT_NEAR(title->y_min + (title->y_max - title->y_min) * DEJAVU_ASCENT / (DEJAVU_ASCENT + DEJAVU_DESCENT),
                        27, 0.1);
            const std::string text = book.page_text(page);
            EXPECT_NE(text.find("Редни"), std::string::npos) << "headings on page " << page;
            EXPECT_NE(text.find("6,7,8"), std::string::npos) << "form numbers on page " << page;
        }
        EXPECT_NE(book.page_text(pages).find("Укупно инвентарисаних"), std::string::npos);
    }
}

// Markup in a cell or in a range bound must come out character for character. Were the text read
// as markup, the tags would vanish and &amp; would shrink to a bare ampersand. The title, the note
// and the summary's range are each checked.
TEST_F(PdfBook, TextsPrintLiterally)
{
    InventoryRow row = numbered_row("5", "<b>жирно</b> & &amp; <i>курзив</i>");
    row[NAPOMENA] = "<b>&</b>";
    write_working_database(db, {row});
    PrintOptions options;
    options.last = std::string("9 <b>&");
    pdf(db, book.file, options);
    const std::string text = book.text();
    EXPECT_NE(text.find("<b>жирно</b> & &amp; <i>курзив</i>"), std::string::npos) << text;
    EXPECT_NE(text.find("<b>&</b>"), std::string::npos) << text;
    EXPECT_NE(text.find("од почетка до 9 <b>&."), std::string::npos) << text;
}

// Checks what pdf() returns against the printed book: the last inventory number in it and the page
// number its last page carries.
TEST_F(PdfBook, TheBookTellsItsLastNumberAndTheNumberOnItsLastPage)
{
    struct Case {
        const char* what;
        std::vector<InventoryRow> rows;
        std::optional<std::string> last;
        std::int64_t start_page;
        std::optional<std::string> last_number;
    };
    // In the third case 12 stands second in its cell and still counts as the last number, ahead of
    // the 11 in another row. In the fourth no row is printed, so there is no last number, yet the
    // last page is still reported.
    const Case cases[] = {
        {"three pages from 1", many_rows(), std::nullopt, 1, "80"},
        {"a range ending inside", many_rows(), "70", 5, "70"},
        {"numbers of one cell", {numbered_row("10; 12"), numbered_row("11"), numbered_row("")}, std::nullopt, 40, "12"},
        {"no row at all", {numbered_row("")}, std::nullopt, 9, std::nullopt},
    };
    for (const Case& c : cases) {
        write_working_database(db, c.rows);
        PrintOptions options;
        options.last = c.last;
        options.start_page = c.start_page;
        const BookWritten written = pdf(db, book.file, options);
        const int pages = page_count(book.file);
        EXPECT_EQ(written.last_number, c.last_number) << c.what;
        // The first page already carries the start number, hence the minus one: three pages from 5
        // are 5, 6 and 7.
        EXPECT_EQ(written.last_page, c.start_page + pages - 1) << c.what;
        // The last page carries that number, and the last row is on it.
        const std::string last_page = book.page_text(pages);
        EXPECT_NE(last_page.find(std::to_string(written.last_page)), std::string::npos) << c.what;
        if (c.last_number) {
            EXPECT_NE(last_page.find(*c.last_number), std::string::npos) << c.what;
        }
    }
}

// Prints the same range with a title page, a certification page or both, and checks that page
// numbers, copies and the returned last page agree. The book with neither is printed before and
// after for comparison.
TEST_F(PdfBook, ATitlePageOpensTheBookAndACertificationPageClosesItWithCountsThatAgree)
{
    write_working_database(db, many_rows());
    PrintOptions plain;
    plain.start_page = 5;
    pdf(db, book.file, plain);
    const int table_pages = page_count(book.file);
    // Read now, because the loop below overwrites the PDF; it is compared with the final book at
    // the end.
    const std::string table_alone = book.text();
    ASSERT_GT(table_pages, 1);

    struct Case {
        bool title;
        bool certification;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        const std::string what = std::string(c.title ? "title" : "") + (c.certification ? " certification" : "");
        // A copy, so that plain keeps its values for the last printing.
        PrintOptions options = plain;
        // Both bounds are included, so the range holds 77 - 3 + 1 = 75 of the 80 rows, the count
        // expected in the certification and in the summary.
        options.first = std::string("3");
        options.last = std::string("77");
        options.title_page = c.title;
        options.certification_page = c.certification;
        options.library_name = "Библиотека „Вук Караџић“";
        const BookWritten written = pdf(db, book.file, options);
        const int pages = page_count(book.file);
        // What remains after the added pages is the table. With both added, a file of 5 pages has
        // 3 table pages, numbered 5, 6 and 7, and the certification page is numbered 8.
        const int table = pages - (c.title ? 1 : 0) - (c.certification ? 1 : 0);
        const int first_table_page = c.title ? 2 : 1;
        if (c.title) {
            // First and unnumbered: no page number stands on it, whatever the table's first is.
            const std::string title_page = book.page_text(1);
            EXPECT_NE(title_page.find("ИНВЕНТАРНА КЊИГА МОНОГРАФСКИХ ПУБЛИКАЦИЈА"), std::string::npos) << what;
            EXPECT_NE(title_page.find("Библиотека „Вук Караџић“"), std::string::npos) << what;
            EXPECT_NE(title_page.find("од броја 3 до броја 77"), std::string::npos) << what;
            EXPECT_NE(title_page.find("Одштампано "), std::string::npos) << what;
            // Whole words are compared, so a digit 5 inside the printing date or another longer
            // word does not count as a page number.
            for (const Book::Word& word : book.words(1)) EXPECT_NE(word.text, "5") << what;
        }
        // The table's pages keep their numbers from the start page.
        EXPECT_NE(book.page_text(first_table_page).find("ИНВЕНТАРНИ ЛИСТ ЗА МОНОГРАФСКЕ ПУБЛИКАЦИЈЕ"),
                  std::string::npos)
            << what;
        bool numbered_five = false;
        for (const Book::Word& word : book.words(first_table_page)) numbered_five = numbered_five || word.text == "5";
        EXPECT_TRUE(numbered_five) << what;
        const std::string last_table_number = std::to_string(5 + table - 1);
        if (c.certification) {
            const std::string certification = book.page_text(pages);
            EXPECT_NE(certification.find("ОВЕРА ИНВЕНТАРНЕ КЊИГЕ"), std::string::npos) << what;
            // The certification states pages of the table only, without itself or the title page:
            // for 3 pages from 5 it reads 3, from 5 to 7.
            EXPECT_NE(certification.find("Број страна табеле: " + std::to_string(table) + ", од стране 5 до стране " +
                                         last_table_number + "."),
                      std::string::npos)
                << certification;
            // The copies counted as the summary counts them, the numbers as the table prints them.
            EXPECT_NE(certification.find("уписаних у књигу: 75, од броја 3 до броја 77."), std::string::npos)
                << certification;
            for (const char* line : {"Место и датум:", "Одговорно лице (име и презиме):", "Потпис:", "М.П."}) {
                EXPECT_NE(certification.find(line), std::string::npos) << line;
            }
            // Numbered as the page after the table's last, and the next book goes on after it.
            bool numbered = false;
            for (const Book::Word& word : book.words(pages))
                numbered = numbered || word.text == std::to_string(5 + table);
            EXPECT_TRUE(numbered) << what;
            EXPECT_EQ(written.last_page, 5 + table) << what;
        } else {
            // Without a certification page the table's last page is the book's last; a title page
            // does not shift the numbers.
            EXPECT_EQ(written.last_page, 5 + table - 1) << what;
        }
        EXPECT_NE(book.text().find("Укупно инвентарисаних јединица библиотечке грађе (књига): 75"), std::string::npos);
    }
    // Without them the book is the table alone, as before.
    pdf(db, book.file, plain);
    EXPECT_EQ(page_count(book.file), table_pages);
    EXPECT_EQ(book.text(), table_alone);
}

TEST_F(PdfBook, TheSummaryWithoutRowsAndWithoutACount)
{
    write_working_database(db, {numbered_row("1"), numbered_row("2")}, "Excel", "");
    PrintOptions options;
    // The lower bound leaves out both rows, 1 and 2, so the headings and the summary stand alone
    // on a single page and the copies come to 0.
    options.first = std::string("100");
    pdf(db, book.file, options);
    EXPECT_EQ(page_count(book.file), 1);
    const std::string text = book.text();
    EXPECT_NE(text.find("Редни"), std::string::npos);
    EXPECT_NE(text.find("Укупан број записа: непознат"), std::string::npos) << text;
    EXPECT_NE(text.find("од 100 до краја."), std::string::npos) << text;
    EXPECT_NE(text.find("(књига): 0"), std::string::npos) << text;

    // The total is the count stored with the database, not one taken from its rows: a single row
    // is written here with a count of 12, and 12 is printed.
    write_working_database(db, {numbered_row("1")}, "Excel", "12");
    pdf(db, book.file);
    EXPECT_NE(book.text().find("Укупан број записа: 12"), std::string::npos);
}

TEST_F(PdfBook, WithoutTheSummaryNoSummaryRow)
{
    write_working_database(db, {numbered_row("1")});
    PrintOptions options;
    options.show_summary = false;
    pdf(db, book.file, options);
    const std::string text = book.text();
    // The row is looked for first, so that the missing summary is not merely the sign of a book
    // without text.
    EXPECT_NE(text.find("Наслов"), std::string::npos);
    EXPECT_EQ(text.find("Укупан број записа"), std::string::npos);
}

// Fills one cell with numbered words and reads them back page by page, so that a line lost,
// repeated or moved at a page break shows up as a break in the sequence.
TEST_F(PdfBook, ARowTallerThanAPageFlowsOverPagesWithNothingLost)
{
    std::string note;
    constexpr int WORDS = 2500;
    for (int i = 1; i <= WORDS; ++i) {
        char word[16];
        // Each word is r and four digits, r0001 to r2500. The fixed width lets the reading below
        // take exactly four characters after each r.
        std::snprintf(word, sizeof word, "r%04d ", i);
        note += word;
    }
    InventoryRow tall = numbered_row("2", "Дуга напомена");
    tall[NAPOMENA] = note;
    write_working_database(db, {numbered_row("1"), tall, numbered_row("3", "После")});
    pdf(db, book.file);

    const int pages = page_count(book.file);
    ASSERT_GE(pages, 3);
    std::vector<int> seen;
    for (int page = 1; page <= pages; ++page) {
        const std::string text = book.page_text(page);
        EXPECT_NE(text.find("Редни"), std::string::npos) << "headings on page " << page;
        // Searching bytes for a Latin r is sound here: in UTF-8 no byte of a Cyrillic letter
        // equals an ASCII one. An r without four digits behind it is passed over.
        for (std::size_t at = text.find('r'); at != std::string::npos; at = text.find('r', at + 1)) {
            const std::string digits = text.substr(at + 1, 4);
            if (digits.size() == 4 && std::all_of(digits.begin(), digits.end(), ::isdigit)) {
                seen.push_back(std::stoi(digits));
            }
        }
    }
    // Must hold before the loop below indexes seen. Together the two show that every word appears
    // once and in order.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(WORDS));
    for (int i = 0; i < WORDS; ++i) ASSERT_EQ(seen[i], i + 1);
    EXPECT_NE(book.page_text(pages).find("После"), std::string::npos);
}

TEST_F(PdfBook, AnyTextPrintsWithoutFailing)
{
    // The NUL is added as a std::string of length 1, because a literal converted to std::string
    // would end at it. The bytes ff and fe cannot occur in valid UTF-8.
    InventoryRow odd = numbered_row("1", std::string("Контрола\x01\x07\x1b знакови, NUL ") + std::string(1, '\0') +
                                             " и лош бајт \xff\xfe крај");
    odd[NAPOMENA] = std::string(400, 'W');                                // a word far wider than its cell
    odd[SIGNATURA] = "\U0001F600 \u4E2D\u6587 \u05E9\u05DC\u05D5\u05DD";  // glyphs the fonts lack, right to left
    odd[DIMENZIJE] = "ред\nпо\r\nред\tтаб";
    // Noncharacters, which cairo would refuse for the whole book, print as U+FFFD; their
    // neighbours print as themselves.
    odd[AUTOR] = "а\uFFFEб\uFFFFв\uFDD0г\uFDEFд\U0001FFFEђ\U0010FFFFе";
    write_working_database(db, {odd, numbered_row("2", "Следећи")});
    pdf(db, book.file);
    const std::string text = book.text();
    // Six noncharacters between seven letters give six U+FFFD: each is replaced by one, and none
    // is dropped or takes a neighbour with it.
    EXPECT_NE(text.find("а\uFFFDб\uFFFDв\uFFFDг\uFFFDд\uFFFDђ\uFFFDе"), std::string::npos) << text;
    EXPECT_NE(text.find("Контрола"), std::string::npos);
    // This word stands behind the control characters, the NUL and the bad bytes, so finding it
    // shows that the text was not cut off at any of them.
    EXPECT_NE(text.find("крај"), std::string::npos);
    EXPECT_NE(text.find("Следећи"), std::string::npos);
    // Counted letter by letter, since the long word has to be broken over lines and cannot be
    // searched for as a whole.
    EXPECT_EQ(count_of(text, "W"), 400u);
}

// The first page as grey pixels, 72 to the inch: one byte per point.
std::string first_page_pixels(const std::filesystem::path& book, const std::filesystem::path& pdftoppm,
                              const std::filesystem::path& dir, std::size_t& width)
{
    const auto prefix = dir / "page";
    // With -singlefile pdftoppm adds no page number to the prefix, so the image is exactly
    // page.pgm.
    const auto result = test::run_program(pdftoppm, {"-gray", "-r", "72", "-f", "1", "-l", "1", "-singlefile",
                                                     test::path_text(book), test::path_text(prefix)});
    // An empty result stands for failure and leaves width untouched, so the caller has to check
    // for it before using either.
    if (result.status != 0) return {};
    const std::string image = test::read_file(dir / "page.pgm");
    // "P5", width, height, 255, one white-space character, then the pixels.
    std::size_t pos = 0;
    std::vector<std::size_t> numbers;
    while (numbers.size() < 3) {
        // At the start the search skips two characters, or the 5 of "P5" would be taken for the
        // width. Afterwards it goes on from the end of the previous number.
        pos = image.find_first_of("0123456789", image[pos] == 'P' ? 2 : pos);
        const std::size_t end = image.find_first_not_of("0123456789", pos);
        numbers.push_back(std::stoul(image.substr(pos, end - pos)));
        pos = end;
    }
    width = numbers[0];
    // Exactly one character is skipped: a pixel may have the value of a white-space character, so
    // skipping more could shift the whole image.
    return image.substr(pos + 1);
}

TEST_F(PdfBook, ACellDrawsNothingOutsideItself)
{
    // One letter with 200 combining marks, which the fonts lack, is one cluster far wider than
    // its column: none of its ink may reach the other columns or the margin. The page is the
    // same as with the bare letter on a line of its own everywhere outside the description's
    // column.
    LEDVORA_REQUIRE_POPPLER(pdftoppm, "pdftoppm");
    std::string marks = "а";
    for (int i = 0; i < 25; ++i) {
        for (const char* mark : {"\u0489", "\u20DD", "\u0483", "\u1DC0", "\u0346", "\u034A", "\u0363", "\u036F"}) {
            marks += mark;
        }
    }
    std::vector<std::string> pages;
    std::size_t width = 0;
    for (const std::string& author : {std::string("а\n"), marks}) {
        InventoryRow row = numbered_row("1");
        row[AUTOR] = author;
        std::filesystem::remove(db);
        write_working_database(db, {row});
        pdf(db, book.file);
        pages.push_back(first_page_pixels(book.file, pdftoppm, dir.path(), width));
        ASSERT_FALSE(pages.back().empty());
    }
    // With equal sizes, one offset means the same point in both images.
    ASSERT_EQ(pages[0].size(), pages[1].size());
    double left = print::TABLE_LEFT;
    // The left edge of the description's column is the table's left edge plus the widths of the
    // columns before it.
    for (std::size_t c = 0; c < PRINT_OPIS; ++c) left += print::PRINT_COLUMN_WIDTHS[c];
    // The band left out is slightly wider than the column, so its own border pixels are not
    // compared. For edges at 100.4 and 180.6, from is 99 and to is 182, which leaves out pixel
    // columns 99 to 181.
    const auto from = static_cast<std::size_t>(left) - 1;
    const auto to = static_cast<std::size_t>(left + print::PRINT_COLUMN_WIDTHS[PRINT_OPIS]) + 2;
    std::size_t differing = 0;
    for (std::size_t at = 0; at < pages[0].size(); ++at) {
        // Pixels are stored row after row, so the remainder by the width is the horizontal
        // position.
        const std::size_t x = at % width;
        if ((x < from || x >= to) && pages[0][at] != pages[1][at]) ++differing;
    }
    EXPECT_EQ(differing, 0u);
}

TEST_F(PdfBook, TheCommandLineWritesTheBookWithTheDefaults)
{
    const ProcessResult result = test::run_program(test::command_line_program(),
                                                   {test::path_text(test::source_dir() / "examples" / "example.iso"),
                                                    "--db", test::path_text(db), "--pdf", test::path_text(book.file)});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string count;
    // Joins every digit the program prints, which gives the record count only as long as its
    // output holds no other number: "12" and "3" would become 123.
    for (const char c : result.out) {
        if (c >= '0' && c <= '9') count += c;
    }
    // With no digits the search below would match the label alone, whatever total followed it.
    ASSERT_FALSE(count.empty()) << result.out;
    const std::string text = book.text();
    EXPECT_NE(text.find("Укупан број записа: " + count), std::string::npos) << text;
    EXPECT_NE(text.find("од почетка до краја."), std::string::npos);
}

// Stands outside the fixture because no PDF is read, so it also runs without poppler. The target's
// folder does not exist. Only the start of the message is compared, since the system's own text
// follows it.
TEST(PdfTarget, AFileThatCannotBeWrittenFailsWithTheSystemsText)
{
    TempDir dir;
    const auto db = dir / "w.sqlite";
    write_working_database(db, {numbered_row("1")});
    const auto target = dir / "нема/књига.pdf";
    const std::string text = test::user_text([&] { pdf(db, target); });
    EXPECT_TRUE(text.starts_with("Није могуће уписати PDF фајл „" + test::path_text(target) + "“: ")) << text;
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(PdfBook, BothFontsEmbeddedAsSubsetsOnA4)
{
    const auto pdffonts = test::poppler_tool("pdffonts");
    // SetUp does not look for pdffonts, so this test skips itself where it is missing.
    if (!pdffonts) GTEST_SKIP() << "pdffonts is not installed";
    write_working_database(db, {numbered_row("1", "Ћирилица and Latin")});
    pdf(db, book.file);
    const std::string fonts = run_tool(*pdffonts, {book.file.string()});
    // Each font line: name (a subset has a six-letter tag and "+"), type, encoding, then
    // "emb sub uni", all yes.
    std::istringstream lines(fonts);
    std::string line;
    std::vector<std::string> embedded;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) fields.push_back(word);
        // Passes over the heading lines and any name without a subset tag. The size check comes
        // before the index 6, where the plus sign stands, and leaves at least one character for
        // the name.
        if (fields.size() < 6 || fields[0].size() < 8 || fields[0][6] != '+') continue;
        const std::size_t n = fields.size();
        // Counted from the end, because the type and the encoding may themselves contain blanks.
        // After emb, sub and uni come the two numbers of the object ID, so the three stand at n -
        // 5 to n - 3.
        EXPECT_EQ(fields[n - 5] + fields[n - 4] + fields[n - 3], "yesyesyes") << line;
        // Drops the six letters and the plus sign: ABCDEF+DejaVuSans becomes DejaVuSans.
        embedded.push_back(fields[0].substr(7));
    }
    EXPECT_NE(std::find(embedded.begin(), embedded.end(), "DejaVuSans"), embedded.end()) << fonts;
    EXPECT_NE(std::find(embedded.begin(), embedded.end(), "DejaVuSans-Bold"), embedded.end()) << fonts;
    for (const std::string& name : embedded) EXPECT_TRUE(name == "DejaVuSans" || name == "DejaVuSans-Bold") << name;
    const std::string info = run_tool(*test::poppler_tool("pdfinfo"), {book.file.string()});
    EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;
}

}  // namespace
}  // namespace ledvora

// The book's two halves: rows laid out on threads of their own, with layouts reused and texts
// kept for the rows that repeat them, and pages drawn on threads of their own, each into a part
// of the file. What the threads give must be what one row at a time gives, and a stop or a
// failure on any side must end them all.
#include "base/failure_context.hpp"
#include "pdf_test_support.hpp"
#include "print/book_fonts.hpp"
#include "print/book_form.hpp"
#include "print/page_geometry.hpp"
#include "print/book_writer.hpp"
#include "print/paragraph.hpp"
#include "print/pdf_book.hpp"
#include "print/row_typesetter.hpp"
#include "set_paragraph_match.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace ledvora::print {
namespace {

using test::TempDir;

std::filesystem::path fonts_dir()
{
    return test::bin_dir() / "resources";
}

// The threads of this process; none where the system does not list them.
std::size_t thread_count()
{
    std::error_code error;
    std::size_t count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error)) {
        ++count;
    }
    return count;
}

// Waits a little for threads that end on their own (pango's font matching) to be gone.
std::size_t settled_thread_count(std::size_t wanted)
{
    std::size_t count = thread_count();
    for (int i = 0; i < 100 && count > wanted; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        count = thread_count();
    }
    return count;
}

TEST(BookPipeline, OneLayoutGivenTextAfterTextSetsEachAsAFreshOne)
{
    const BookFonts fonts = load_book_fonts(fonts_dir());
    const auto context = book_text_context(fonts);
    const PreparedStyle style = prepare_style(TEXT_STYLE);
    std::string long_word;
    for (int i = 0; i < 3000; ++i) long_word += i % 2 ? "ж" : "W";
    std::string piled = "а";
    for (int i = 0; i < 40; ++i) piled += "\u0489\u20DD";
    // Each text after one that left the layout in another state: many lines, one, none, a
    // bidirectional one, a long text set piece by piece, a malformed one.
    const std::string texts[] = {
        "Андрић Иво; На Дрини ћуприја : роман; Београд, Просвета, 1945 — друго издање",
        "4554",
        "",
        "12",
        long_word,
        "kratko",
        "שלום abc עולם",
        std::string("a\0b\xff", 4),
        piled,
        "ред\nдруги ред\n\nчетврти",
        "Андрић Иво; На Дрини ћуприја : роман; Београд, Просвета, 1945 — друго издање",
    };
    const double width = PRINT_COLUMN_WIDTHS[PRINT_OPIS] - 2 * CELL_PADDING_SIDE;
    FontKeeper kept;
    const GObjectPtr<PangoLayout> reused = styled_layout(context.get(), style, width);
    for (const std::string& text : texts) {
        const SetParagraph fresh = typeset_paragraph(context.get(), style, text, width, kept);
        EXPECT_TRUE(same_paragraph(typeset_in(reused.get(), text, kept), fresh)) << text.substr(0, 40);
        EXPECT_EQ(fresh.lines.empty(), text.empty()) << text.substr(0, 40);
    }
}

TEST(BookPipeline, RowsFromTheThreadAreRowsSetOneAtATime)
{
    // Prices go round 8,300 values twice, so that texts kept for repeating rows are let go and
    // found again in both generations; a few descriptions repeat among more than the long
    // texts kept; codes and dates are mapped before they are set.
    const std::string bindings[] = {"t", "m", "T"};
    std::vector<PrintRow> rows;
    for (int i = 0; i < 16'600; ++i) {
        PrintRow row{};
        row[PRINT_BROJ] = std::to_string(i + 1);
        row[PRINT_CENA] = std::to_string(i % 8'300);
        row[PRINT_CENA].append(",00");
        row[PRINT_POVEZ] = bindings[i % 3];
        if (i % 5 == 0) row[PRINT_DATUM] = "010203";
        if (i < 1'200)
            row[PRINT_OPIS] = "Наслов публикације са поднасловом у више редова, број " + std::to_string(i % 530);
        rows.push_back(std::move(row));
    }
    const BookFonts fonts = load_book_fonts(fonts_dir());
    const auto context = book_text_context(fonts);
    FontKeeper kept;
    std::vector<TypesetRow> alone;
    for (const PrintRow& row : rows) {
        RecentCells none;
        RowSetting setting{context.get(), prepare_style(TEXT_STYLE), &kept, &none, {}, {}};
        alone.push_back(typeset_row(setting, row));
    }
    ASSERT_EQ(alone[0].cells[PRINT_POVEZ]->lines.at(0).runs.at(0).text, "тврди");
    ASSERT_EQ(alone[0].cells[PRINT_DATUM]->lines.at(0).runs.at(0).text, "01.02.2003.");
    ASSERT_GT(alone[0].lines, 1);

    // Three threads, each on a font map of its own: their rows point to the same fonts as the
    // rows set alone, whichever thread set them.
    std::vector<FontMapPtr> maps;
    std::vector<GObjectPtr<PangoContext>> contexts;
    std::vector<std::unique_ptr<FontKeeper>> keepers;
    std::vector<RowSetting> settings;
    RecentCells recent;
    for (int t = 0; t < 3; ++t) {
        maps.push_back(another_font_map(fonts));
        contexts.push_back(book_text_context(maps.back().get()));
        keepers.push_back(kept.for_another_thread());
        settings.push_back(
            RowSetting{contexts.back().get(), prepare_style(TEXT_STYLE), keepers.back().get(), &recent, {}, {}});
    }
    RowTypesetter typesetter(rows_of(rows), std::move(settings));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TypesetRow row = typesetter.next();
        ASSERT_EQ(row.lines, alone[i].lines) << i;
        for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
            ASSERT_TRUE(same_paragraph(*row.cells[c], *alone[i].cells[c])) << "row " << i << ", column " << c;
        }
    }
}

class BookStops : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<InventoryRow> many;
        for (int i = 1; i <= 3'000; ++i) {
            many.push_back(test::numbered_row(std::to_string(i), "Наслов публикације број " + std::to_string(i) +
                                                                     " са поднасловом који заузима више редова"));
        }
        test::write_working_database(db, many);
        // A book written whole first: what stays of pango and fontconfig after a book is the
        // measure for what a stopped one may leave.
        pdf(db, dir / "цела.pdf");
        threads_before = thread_count();
    }
    TempDir dir;
    std::filesystem::path db = dir / "радна.sqlite";
    std::size_t threads_before = 0;
};

TEST_F(BookStops, AProgressCallbackThatThrowsEndsBothThreadsAndItsExceptionReachesTheCaller)
{
    struct Stopped {};
    std::vector<std::int64_t> pages;
    const auto target = dir / "књига.pdf";
    const auto stop_at_page_3 = [&](const ProgressReport& report) {
        pages.push_back(report.done);
        ASSERT_TRUE(report.fraction.has_value());
        EXPECT_GT(*report.fraction, 0.0);
        EXPECT_LT(*report.fraction, 1.0);
        if (report.done == 3) throw Stopped{};
    };
    // The callback's own exception, inside the step that names the file, as every failure of
    // writing the book travels.
    bool stopped = false;
    try {
        pdf(db, target, {}, stop_at_page_3);
    } catch (const FailedStep& step) {
        try {
            std::rethrow_if_nested(step);
        } catch (const Stopped&) {
            stopped = true;
        }
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(pages, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(target));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        left.push_back(test::path_text(entry.path().filename()));
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"радна.sqlite", "цела.pdf"}));
    EXPECT_LE(settled_thread_count(threads_before), threads_before);

    // Nothing of the stopped book stays behind to change the next one.
    const auto again = dir / "поново.pdf";
    pdf(db, again);
    EXPECT_EQ(std::filesystem::file_size(again), std::filesystem::file_size(dir / "цела.pdf"));
}

TEST_F(BookStops, AFailedWriteWhileRowsAreLaidOutAheadEndsBothThreads)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    const BookFonts fonts = load_book_fonts(fonts_dir());
    const std::vector<PrintRow> rows = pdf_rows(db);
    try {
        write_book(fonts, rows, BookSettings{}, "/dev/full");
        ADD_FAILURE() << "a full device took the book";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::error_code(ENOSPC, std::generic_category()));
        EXPECT_NE(std::string(error.what()).find("/dev/full"), std::string::npos) << error.what();
    }
    EXPECT_LE(settled_thread_count(threads_before), threads_before);
}

TEST_F(BookStops, ASourceThatFailsMidwayFailsTheBookWithItsOwnFailure)
{
    const BookFonts fonts = load_book_fonts(fonts_dir());
    const std::vector<PrintRow> rows = pdf_rows(db);
    PrintRowSource failing = rows_of(rows);
    failing.next = [next = failing.next, taken = std::size_t{0}]() mutable {
        if (++taken == 2'000) throw Failure("Радна база не може да се прочита.");
        return next();
    };
    EXPECT_EQ(test::user_text([&] { write_book(fonts, failing, BookSettings{}, dir / "књига.pdf"); }),
              "Радна база не може да се прочита.");
    EXPECT_LE(settled_thread_count(threads_before), threads_before);
}

}  // namespace
}  // namespace ledvora::print

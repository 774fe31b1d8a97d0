/*
 * Pins down how print options are checked: which start pages and page-number places are accepted,
 * what a refusal says, and which check comes first when several would fail. The early tests call
 * the validating functions directly. The PdfChecks tests start whole printing jobs, some through a
 * copy of ledvora-devtool whose fonts are missing or broken. Several of their cases carry more
 * than one fault, so the message tells the order: place of the number, start page, fonts, range,
 * database. A refused job must leave no target file.
 */
#include "base/failure.hpp"
#include "pdf_test_support.hpp"
#include "print/pdf_book.hpp"
#include "print/print_options.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ledvora {
namespace {

using test::ProcessResult;
using test::TempDir;

// Compared as whole messages in the direct calls, so a change of wording has to be made here too.
const std::string START_PAGE_MESSAGE = "Почетни број странице мора бити позитиван цео број.";
const std::string PLACE_MESSAGE = "Неисправно место исписа броја странице.";
const std::string BLANK_BOUND_MESSAGE = "Унесите инвентарни број за сваку укључену границу распона.";

TEST(ValidateStartPage, AcceptsPositiveWholeNumbers)
{
    // Text may have blanks around it, a tab and a no-break space included, and any number of
    // leading zeros: the value is limited, not the length. Eighteen nines are exactly
    // MAX_START_PAGE.
    const std::pair<StartPage, std::int64_t> cases[] = {
        {std::int64_t{1}, 1},
        {std::int64_t{5}, 5},
        {std::string("5"), 5},
        {std::string(" 007 "), 7},
        {std::string("\t12\u00A0"), 12},
        {std::string("000000000000000000000001"), 1},
        {std::string("999999999999999999"), MAX_START_PAGE},
        {MAX_START_PAGE, MAX_START_PAGE},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(validate_start_page(value), expected);
}

TEST(ValidateStartPage, RejectsEverythingElse)
{
    // The limit is tested from both sides of the variant: 1 followed by eighteen zeros as text and
    // MAX_START_PAGE + 1 as a number are the same first value beyond it. The text of 23 nines does
    // not even fit 64 bits and must be refused, not wrapped round.
    const StartPage cases[] = {
        std::int64_t{0},
        std::int64_t{-3},
        std::string("0"),
        std::string("-3"),
        std::string("+3"),
        std::string("1.0"),
        std::string(""),
        std::string("   "),
        std::string("1 2"),
        std::string("abc"),
        std::string("\u0663"),  // a digit, but not an ASCII one
        std::string("1000000000000000000"),
        std::string("99999999999999999999999"),
        MAX_START_PAGE + 1,
    };
    for (const StartPage& value : cases) {
        EXPECT_EQ(test::failure_message([&] { validate_start_page(value); }), START_PAGE_MESSAGE)
            << (std::holds_alternative<std::string>(value) ? std::get<std::string>(value)
                                                           : std::to_string(std::get<std::int64_t>(value)));
    }
}

// Unlike the start page, these texts are not trimmed, and case matters: "top " and "Top" are both
// refused. The left position is refused as well.
TEST(ParsePageNumberPlace, OnlyTheFourExactTexts)
{
    using Place = std::pair<PageMargin, PagePosition>;
    EXPECT_EQ(parse_page_number_place("top", "center"), Place(PageMargin::Top, PagePosition::Center));
    EXPECT_EQ(parse_page_number_place("bottom", "center"), Place(PageMargin::Bottom, PagePosition::Center));
    EXPECT_EQ(parse_page_number_place("top", "right"), Place(PageMargin::Top, PagePosition::Right));
    EXPECT_EQ(parse_page_number_place("bottom", "right"), Place(PageMargin::Bottom, PagePosition::Right));
    const std::pair<std::string, std::string> wrong[] = {
        {"Top", "center"}, {"left", "center"}, {"top ", "center"}, {"top", "Center"}, {"top", "left"}, {"", ""},
    };
    for (const auto& [margin, position] : wrong) {
        // Named in the capture: clang 14, which clang-tidy uses, cannot capture a structured binding.
        EXPECT_EQ(test::failure_message(
                      [&margin = margin, &position = position] { parse_page_number_place(margin, position); }),
                  PLACE_MESSAGE)
            << margin << "/" << position;
    }
}

// The devtool copied into a folder of its own, with whatever resources the test gives it, so
// that the book's fonts can be missing or broken.
struct LonelyDevtool {
    TempDir dir;
    // Initialised from dir, so it has to be declared after it. The program looks for its resources
    // folder beside itself, which is why a copy in an empty folder has no fonts.
    std::filesystem::path program = dir.path() / test::built_program("ledvora-devtool").filename();
    LonelyDevtool()
    {
        std::filesystem::copy_file(test::built_program("ledvora-devtool"), program);
#ifdef _WIN32
        // A Windows program finds its DLLs beside it.
        for (const auto& entry : std::filesystem::directory_iterator(test::bin_dir())) {
            if (entry.path().extension() == ".dll") {
                std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
            }
        }
#endif
    }
    // Returns the result without judging its status, since the tests here expect the program to
    // fail.
    ProcessResult pdf(const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> all = {"pdf"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return test::run_program(program, all);
    }
};

TEST(PdfChecks, InTheirOrderBeforeAnythingIsWritten)
{
    LonelyDevtool tool;  // no resources folder: the fonts are missing
    const auto db = tool.dir / "no-tables.sqlite";
    // A database without tables, so that no case can succeed by reading rows, should a check be
    // passed by mistake.
    test::write_file(db, "");
    const auto target = tool.dir / "book.pdf";
    const std::string db_text = db.string();
    const std::string target_text = target.string();
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    // The first case has four faults at once: place, start page, a blank bound and the missing
    // fonts. The place must be the one reported. Later cases drop the leading fault, and the next
    // check in the order then speaks.
    const Case cases[] = {
        {{"--page-margin", "Top", "--start-page", "0", "--first", " "}, PLACE_MESSAGE},
        {{"--page-position", "left", "--start-page", "-3"}, PLACE_MESSAGE},
        {{"--start-page", "1.0", "--first", " "}, START_PAGE_MESSAGE},
        {{"--start-page", "", "--page-margin", "bottom"}, START_PAGE_MESSAGE},
        // Fonts come before the range and before the database.
        {{"--first", " "}, "DejaVuSans.ttf"},
        {{}, "DejaVuSans.ttf"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {db_text, target_text};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProcessResult result = tool.pdf(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

TEST(PdfChecks, AFontThatIsNotAFontFailsNamingTheFile)
{
    LonelyDevtool tool;
    std::filesystem::create_directory(tool.dir / "resources");
    // The regular font is a real one, so the failure can come only from the bold file, and the
    // message has to name that one.
    std::filesystem::copy_file(test::bin_dir() / "resources" / "DejaVuSans.ttf",
                               tool.dir / "resources" / "DejaVuSans.ttf");
    test::write_file(tool.dir / "resources" / "DejaVuSans-Bold.ttf", "not a font");
    const auto db = tool.dir / "w.sqlite";
    test::write_working_database(db, {test::numbered_row("1")});
    const auto target = tool.dir / "book.pdf";
    const ProcessResult result = tool.pdf({db.string(), target.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("„DejaVuSans-Bold.ttf“"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(target));
}

// Calls pdf() in the test's own process instead of the lonely copy, so the fonts are found and the
// range is the next check to fail. The database has no tables, so the expected message also shows
// that no row was asked for first.
TEST(PdfChecks, TheRangeFailsAfterTheFontsAndBeforeAnyRowIsRead)
{
    TempDir dir;
    const auto no_tables = dir / "no-tables.sqlite";
    test::write_file(no_tables, "");
    const auto target = dir / "book.pdf";
    const auto range = [](std::optional<std::string> first, std::optional<std::string> last) {
        PrintOptions options;
        options.first = std::move(first);
        options.last = std::move(last);
        return options;
    };
    // Bounds are compared as numbers: 10 is greater than 9 and the range is refused, although as
    // text "10" would sort before "9".
    const std::pair<PrintOptions, std::string> cases[] = {
        {range(" ", std::nullopt), BLANK_BOUND_MESSAGE},
        {range("10", "9"), "Почетни инвентарни број не може бити већи од крајњег."},
    };
    for (const auto& [options, message] : cases) {
        // Named in the capture: clang 14, which clang-tidy uses, cannot capture a structured binding.
        EXPECT_EQ(test::failure_message([&, &options = options] { pdf(no_tables, target, options); }), message);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

}  // namespace
}  // namespace ledvora

// The one set of checks every printout passes: their order, the refusal of a range without a
// printed row, and which open range counts as chosen.
#include "base/failure.hpp"
#include "pdf_test_support.hpp"
#include "print/print_checks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ledvora {
namespace {

using test::numbered_row;
using test::TempDir;
using test::write_working_database;

using namespace test::print_messages;

// Starts from the default options and applies one change, so a table entry can build its options
// inside a single expression.
PrintOptions with(const std::function<void(PrintOptions&)>& change)
{
    PrintOptions options;
    change(options);
    return options;
}

// Three databases cover the situations the checks tell apart: one with the numbers 10, 12 and 20,
// one whose rows hold no number at all, and one path where no file is ever written.
class PrintChecks : public ::testing::Test {
protected:
    void SetUp() override
    {
        write_working_database(numbered_, {numbered_row(""), numbered_row("10; 12"), numbered_row("20")});
        write_working_database(unnumbered_, {numbered_row(""), numbered_row(" ; ")});
    }
    // Must stay declared before the paths, because their initialisers use it and members are
    // initialised in declaration order.
    TempDir dir_;
    std::filesystem::path numbered_ = dir_ / "numbered.sqlite";
    std::filesystem::path unnumbered_ = dir_ / "unnumbered.sqlite";
    std::filesystem::path missing_ = dir_ / "missing.sqlite";
};

TEST_F(PrintChecks, OnlyAChosenRangeMustHoldAPrintedRow)
{
    using enum OpenRange;
    struct Case {
        const char* what;
        PrintOptions options;
        const std::filesystem::path& db;
        OpenRange open_range;
        std::string_view error;  // empty: the options pass
    };
    const PrintOptions defaults;
    // 20 is the highest number in the numbered database, so a range from 21 to 99 is well formed
    // but selects nothing.
    const PrintOptions beyond = with([](PrintOptions& o) {
        o.first = std::string("21");
        o.last = std::string("99");
    });
    // A single bound already makes the range a chosen one: with the last end open and
    // OpenRange::Default it is still refused when no row matches.
    const PrintOptions from_beyond = with([](PrintOptions& o) { o.first = std::string("21"); });
    // 12 is the second number of the cell "10; 12". The row counts although the cell's first
    // number lies outside the range.
    const PrintOptions one_of_a_cell = with([](PrintOptions& o) {
        o.first = std::string("12");
        o.last = std::string("12");
    });
    // The open_range argument changes the answer only when both bounds are open: over the database
    // without numbers the default options are refused when Confirmed and pass when Default. With a
    // bound set, both values give the same result.
    const Case cases[] = {
        {"defaults, confirmed, numbered", defaults, numbered_, Confirmed, ""},
        {"defaults, by default, numbered", defaults, numbered_, Default, ""},
        {"defaults, confirmed, no number", defaults, unnumbered_, Confirmed, NO_PRINTABLE_ROW_MESSAGE},
        // An empty catalogue still gets its empty book when nobody chose the range.
        {"defaults, by default, no number", defaults, unnumbered_, Default, ""},
        {"defaults, by default, no database", defaults, missing_, Default, ""},
        {"closed range beyond, by default", beyond, numbered_, Default, NO_PRINTABLE_ROW_MESSAGE},
        {"closed range beyond, confirmed", beyond, numbered_, Confirmed, NO_PRINTABLE_ROW_MESSAGE},
        {"first bound beyond, by default", from_beyond, numbered_, Default, NO_PRINTABLE_ROW_MESSAGE},
        {"one number of a cell of two", one_of_a_cell, numbered_, Default, ""},
        {"one number of a cell of two, confirmed", one_of_a_cell, numbered_, Confirmed, ""},
    };
    for (const Case& c : cases) {
        const PrintCheck check = check_print_options(c.options, c.db, c.open_range);
        EXPECT_EQ(check.error, c.error) << c.what;
        // A check yields either an error or options, never both and never neither.
        EXPECT_EQ(check.options.has_value(), c.error.empty()) << c.what;
    }
}

// The cases, apart from the one that spoils only the position, break more than one rule at once,
// so the expected message shows which check runs first: place, start page, blank bound, first
// above last, and the search for a row at the end.
TEST_F(PrintChecks, OnlyTheFirstFailingCheckIsReported)
{
    struct Case {
        const char* what;
        PrintOptions options;
        std::string_view error;
    };
    const Case cases[] = {
        {"place, start page, bound and no row", with([](PrintOptions& o) {
             // The cast makes a margin value that is refused with PLACE, ahead of the bad start
             // page and the blank bound that follow.
             o.page_margin = static_cast<PageMargin>(2);
             o.start_page = std::string("0");
             o.first = std::string(" ");
             o.last = std::string("99");
         }),
         PLACE},
        {"position outside its two values",
         with([](PrintOptions& o) { o.page_position = static_cast<PagePosition>(7); }), PLACE},
        {"start page, bound and no row", with([](PrintOptions& o) {
             // The start page may be held as text or as a number; zero is refused in both forms,
             // as text in the first case and as a number here.
             o.start_page = std::int64_t{0};
             o.first = std::string("12");
             o.last = std::string("9");
         }),
         START_PAGE},
        {"blank bound and no row", with([](PrintOptions& o) {
             o.first = std::string("99");
             o.last = std::string("\t");
         }),
         EMPTY_BOUND},
        {"first above last", with([](PrintOptions& o) {
             // The bounds compare by number: as plain text "12" would sort before "9" and the
             // range would look well ordered.
             o.first = std::string("12");
             o.last = std::string("9");
         }),
         FIRST_ABOVE_LAST},
    };
    for (const Case& c : cases) {
        // These refusals come before the question of whether an open range was chosen, so both
        // values must give the same message.
        for (const OpenRange open_range : {OpenRange::Confirmed, OpenRange::Default}) {
            EXPECT_EQ(check_print_options(c.options, numbered_, open_range).error, c.error) << c.what;
        }
        // The checks that need no rows say the same.
        EXPECT_EQ(check_print_options(c.options).error, c.error) << c.what;
    }
}

TEST_F(PrintChecks, ADatabaseThatCannotBeReadIsNotARefusal)
{
    // Two open bounds need a printed row only when Confirmed, so this call has to read the
    // database and the failure to do so escapes as an exception instead of coming back in the
    // error field. One set bound has the same effect under Default, as the next call shows.
    EXPECT_ANY_THROW(check_print_options(PrintOptions{}, missing_, OpenRange::Confirmed));
    EXPECT_ANY_THROW(
        check_print_options(with([](PrintOptions& o) { o.last = std::string("5"); }), missing_, OpenRange::Default));
    // Checks before the rows still come first, without reading the database.
    const PrintOptions bad_page = with([](PrintOptions& o) { o.start_page = std::string("x"); });
    // If the rows were looked up first, this call would throw because of the missing database
    // instead of returning the start page message.
    EXPECT_EQ(check_print_options(bad_page, missing_, OpenRange::Confirmed).error, START_PAGE);
}

TEST_F(PrintChecks, PassedOptionsCarryTheStrippedBoundsAndTheStartPageAsANumber)
{
    // Sets every option to something recognisable, with white space around the bounds and the page
    // number, to see what is normalised and what is carried through as given.
    const PrintOptions chosen = with([](PrintOptions& o) {
        o.first = std::string("  10 ");
        o.last = std::string("\t20");
        o.start_page = std::string(" 007 ");
        o.show_summary = false;
        o.page_margin = PageMargin::Bottom;
        o.page_position = PagePosition::Right;
    });
    // The function passed returns the options of a successful check and turns a refusal into a
    // failure carrying the same message, which the end of this test relies on.
    const PrintOptions options = passed(check_print_options(chosen, numbered_, OpenRange::Confirmed));
    EXPECT_EQ(options.first, "10");
    EXPECT_EQ(options.last, "20");
    // The text " 007 " comes back as the number 7, so later code need not parse it again.
    EXPECT_EQ(options.start_page, StartPage{std::int64_t{7}});
    EXPECT_FALSE(options.show_summary);
    EXPECT_EQ(options.page_margin, PageMargin::Bottom);
    EXPECT_EQ(options.page_position, PagePosition::Right);

    const PrintOptions beyond = with([](PrintOptions& o) { o.first = std::string("21"); });
    EXPECT_EQ(test::failure_message([&] { passed(check_print_options(beyond, numbered_, OpenRange::Default)); }),
              NO_PRINTABLE_ROW_MESSAGE);
}

}  // namespace
}  // namespace ledvora

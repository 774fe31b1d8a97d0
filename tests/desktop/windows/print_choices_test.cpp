// The print options dialog's checks, without the dialog: their order, their messages, and the
// print options they give.
#include "desktop/windows/print_choices.hpp"
#include "pdf_test_support.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace ledvora {
namespace {

using test::numbered_row;
using test::TempDir;
using test::write_working_database;

using namespace test::print_messages;

// Each test gets a fresh database of four rows: an empty number, a cell with two numbers, a plain
// number and one with a letter prefix. The range cases lean on these values: 12 to 12 finds a row
// through the second number of "10; 12", and 21 to 99 finds none. A row added here can therefore
// change the message a case expects.
class PrintChoicesCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        write_working_database(db_,
                               {numbered_row(""), numbered_row("10; 12"), numbered_row("20"), numbered_row("A 5")});
    }
    TempDir dir_;
    // Declared after dir_, because members are initialized in the order of declaration and this
    // path is built from dir_.
    std::filesystem::path db_ = dir_ / "w.sqlite";
};

TEST_F(PrintChoicesCheck, TheDefaultsPrintEverything)
{
    const PrintCheck check = check_print_choices(PrintChoices{}, db_);
    // An ASSERT, since the lines below dereference the optional; on failure the test stops here
    // and shows the message that the check gave.
    ASSERT_TRUE(check.options) << check.error;
    EXPECT_EQ(check.error, "");
    EXPECT_EQ(check.options->first, std::nullopt);
    EXPECT_EQ(check.options->last, std::nullopt);
    EXPECT_TRUE(check.options->show_summary);
    // The options hold the start page in a form that validate_start_page turns into a number, so
    // the tests compare that number and not the stored value.
    EXPECT_EQ(validate_start_page(check.options->start_page), 1);
    EXPECT_EQ(check.options->page_margin, PageMargin::Top);
    EXPECT_EQ(check.options->page_position, PagePosition::Center);
}

TEST_F(PrintChoicesCheck, OnlyTheFirstFailingCheckIsReported)
{
    struct Case {
        const char* what;
        PrintChoices choices;
        std::string_view error;  // empty: the choices pass
    };
    // Builds one row's choices by applying a single change to fresh defaults, so a case differs
    // from a passing set of choices just by what its lambda sets.
    const auto with = [](auto change) {
        PrintChoices choices;
        change(choices);
        return choices;
    };
    const Case cases[] = {
        {"start page 0", with([](PrintChoices& c) { c.start_page = std::string("0"); }), START_PAGE},
        {"start page -1", with([](PrintChoices& c) { c.start_page = std::string("-1"); }), START_PAGE},
        {"start page 1.5", with([](PrintChoices& c) { c.start_page = std::string("1.5"); }), START_PAGE},
        {"start page empty", with([](PrintChoices& c) { c.start_page = std::string(""); }), START_PAGE},
        {"start page blank", with([](PrintChoices& c) { c.start_page = std::string("  "); }), START_PAGE},
        {"start page with spaces", with([](PrintChoices& c) { c.start_page = std::string(" 7 "); }), ""},
        {"first included and empty", with([](PrintChoices& c) { c.from_start = false; }), EMPTY_BOUND},
        {"last included and blank", with([](PrintChoices& c) {
             // Unchecking the box makes the entry count, and a space with a tab is treated like an
             // empty entry.
             c.to_end = false;
             c.last = std::string(" \t");
         }),
         EMPTY_BOUND},
        {"first above last", with([](PrintChoices& c) {
             // The bounds must be compared as numbers: as plain text "12" sorts before "9", and
             // this range would pass.
             c.from_start = c.to_end = false;
             c.first = std::string("12");
             c.last = std::string("9");
         }),
         FIRST_ABOVE_LAST},
        {"no printable row", with([](PrintChoices& c) {
             // Both bounds are filled and in order, so the check gets as far as the rows: 10, 12
             // and 20 all lie below 21, and "A 5" does not match either.
             c.from_start = false;
             c.first = std::string("21");
             c.to_end = false;
             c.last = std::string("99");
         }),
         NO_PRINTABLE_ROW_MESSAGE},
        {"bad start page and bad range", with([](PrintChoices& c) {
             // Two faults at once: the range 12 to 9 is wrong too, but the start page is checked
             // before it and its message is the one returned.
             c.start_page = std::string("0");
             c.from_start = false;
             c.to_end = false;
             c.first = std::string("12");
             c.last = std::string("9");
         }),
         START_PAGE},
        {"bad range and no row", with([](PrintChoices& c) {
             // The last bound is included but keeps its default empty text. That is reported
             // before any row is looked up, so the missing rows from 99 on are not mentioned.
             c.from_start = false;
             c.first = std::string("99");
             c.to_end = false;
         }),
         EMPTY_BOUND},
        // A checked box ignores the text of its entry, whatever it is.
        {"ignored texts", with([](PrintChoices& c) {
             // With both boxes still checked neither text is read; an empty last bound that
             // counted would give EMPTY_BOUND.
             c.first = std::string("99");
             c.last = std::string("");
         }),
         ""},
        {"range of one number in a cell of two", with([](PrintChoices& c) {
             // Both ends belong to the range, so 12 to 12 holds one number, and the cell "10; 12"
             // matches by its second number.
             c.from_start = c.to_end = false;
             c.first = std::string("12");
             c.last = std::string("12");
         }),
         ""},
    };
    for (const Case& c : cases) {
        const PrintCheck check = check_print_choices(c.choices, db_);
        EXPECT_EQ(check.error, c.error) << c.what;
        // Options and message exclude each other: a result has options exactly when its error is
        // empty.
        EXPECT_EQ(check.options.has_value(), c.error.empty()) << c.what;
    }
}

TEST_F(PrintChoicesCheck, TheOptionsCarryTheTrimmedBoundsAndEveryChoice)
{
    PrintChoices choices;
    // The box has to be off for the text to count; with from_start left on, first would come out
    // as nullopt, whatever was typed.
    choices.from_start = false;
    choices.first = std::string("  10 ");
    choices.to_end = false;
    choices.last = std::string("\t20");
    // Spaces are trimmed and leading zeros do not change the value, so " 007 " is page 7.
    choices.start_page = std::string(" 007 ");
    choices.page_margin = PageMargin::Bottom;
    choices.page_position = PagePosition::Right;
    choices.print_summary = false;
    const PrintCheck check = check_print_choices(choices, db_);
    ASSERT_TRUE(check.options) << check.error;
    EXPECT_EQ(check.options->first, "10");
    EXPECT_EQ(check.options->last, "20");
    EXPECT_EQ(validate_start_page(check.options->start_page), 7);
    EXPECT_FALSE(check.options->show_summary);
    EXPECT_EQ(check.options->page_margin, PageMargin::Bottom);
    EXPECT_EQ(check.options->page_position, PagePosition::Right);
}

TEST_F(PrintChoicesCheck, ThePagesAroundTheTableAndTheLibrarysNameReachTheOptions)
{
    const PrintCheck defaults = check_print_choices(PrintChoices{}, db_);
    ASSERT_TRUE(defaults.options) << defaults.error;
    EXPECT_FALSE(defaults.options->title_page);
    EXPECT_FALSE(defaults.options->certification_page);
    EXPECT_EQ(defaults.options->library_name, "");

    PrintChoices choices;
    choices.title_page = true;
    choices.certification_page = true;
    // The two spaces in front and the tab at the end are dropped, while the spaces and quotation
    // marks inside the name stay.
    choices.library_name = "  Народна библиотека „Вук Караџић“\t";
    const PrintCheck check = check_print_choices(choices, db_);
    ASSERT_TRUE(check.options) << check.error;
    EXPECT_TRUE(check.options->title_page);
    EXPECT_TRUE(check.options->certification_page);
    EXPECT_EQ(check.options->library_name, "Народна библиотека „Вук Караџић“");
}

// The run of ASCII digits at the end is raised by one and the prefix is kept. With a leading zero
// the width stays, so "0099" gives "0100" and "0999" gives "1000"; without one it may grow, so
// "99" gives "100". Numbers of more than twenty digits must work too, which rules out counting in
// a 64-bit integer.
TEST(NextInventoryNumber, APrefixAndDigitsCountOnKeepingTheirWidthOnlyWithALeadingZero)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"7", "8"},
        {"9", "10"},
        {"99", "100"},
        {"0", "1"},
        {"007", "008"},
        {"0099", "0100"},
        {"0999", "1000"},
        {"A7", "A8"},
        {"A0099", "A0100"},
        {"II-19", "II-20"},
        {"Инв. 09", "Инв. 10"},
        {"  A 12\t", "A 13"},
        {"12345678901234567890123", "12345678901234567890124"},
        {"99999999999999999999999", "100000000000000000000000"},
        // No next value: digits inside or before letters, no digits, other digits, nothing.
        {"12/2020", std::nullopt},
        {"7a", std::nullopt},
        {"A1B2", std::nullopt},
        {"1-2", std::nullopt},
        {"II", std::nullopt},
        {"\xD9\xA3"
         "A5",
         std::nullopt},               // an Arabic-Indic digit in the prefix
        {"A\xD9\xA3", std::nullopt},  // digits, but not ASCII ones
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    // Compares optionals, so nullopt equals only nullopt: a value without a successor must not
    // come back as an empty string.
    for (const auto& [last, next] : cases) EXPECT_EQ(next_inventory_number(last), next) << last;
}

TEST(ContinuedChoices, TheNextPageAndTheRangeFromTheNextNumberToTheEnd)
{
    // A closed range up to 500 and several choices away from their defaults, so that both what is
    // reset and what is kept can be seen below.
    PrintChoices chosen;
    chosen.to_end = false;
    chosen.last = "500";
    chosen.page_margin = PageMargin::Bottom;
    chosen.print_summary = false;
    chosen.library_name = "Библиотека";
    // The previous book ended at A0099 on page 37, so the next one starts at A0100 on page 38 and
    // is open at its end.
    const PrintChoices next = continued_choices(chosen, {"A0099", 37});
    EXPECT_FALSE(next.from_start);
    EXPECT_EQ(next.first, "A0100");
    EXPECT_TRUE(next.to_end);
    EXPECT_EQ(next.start_page, "38");
    // The rest stays as the librarian left it.
    EXPECT_EQ(next.page_margin, PageMargin::Bottom);
    EXPECT_FALSE(next.print_summary);
    EXPECT_EQ(next.library_name, "Библиотека");

    // "12/2020" has no next number, so first stays empty while from_start is still off. Confirming
    // without typing a number then fails with EMPTY_BOUND instead of printing from the start
    // again.
    const PrintChoices typed = continued_choices(PrintChoices{}, {"12/2020", 9});
    EXPECT_FALSE(typed.from_start) << "the first number is the librarian's to type";
    EXPECT_EQ(typed.first, "");
    EXPECT_EQ(typed.start_page, "10");
    // Counted on in its digits: past the largest start page, which its check then refuses.
    EXPECT_EQ(continued_choices(PrintChoices{}, {"1", std::numeric_limits<std::int64_t>::max()}).start_page,
              "9223372036854775808");
}

TEST_F(PrintChoicesCheck, ADatabaseWithoutNumbersFailsEvenWithTheDefaults)
{
    const auto blank = dir_ / "blank.sqlite";
    // " ; " is a separator with nothing on either side, so neither row yields a number.
    write_working_database(blank, {numbered_row(""), numbered_row(" ; ")});
    EXPECT_EQ(check_print_choices(PrintChoices{}, blank).error, NO_PRINTABLE_ROW_MESSAGE);
}

TEST_F(PrintChoicesCheck, AnUnreadableDatabaseIsNotOneOfTheChecks)
{
    // A file that cannot be read throws instead of filling in error, so a caller has to handle
    // both ways of failing.
    EXPECT_ANY_THROW(check_print_choices(PrintChoices{}, dir_ / "missing.sqlite"));
    // The checks before it still come first.
    PrintChoices bad_page;
    // "x" is no page number, so the check returns before it opens the file, and the same missing
    // path that threw above now gives a message.
    bad_page.start_page = std::string("x");
    EXPECT_EQ(check_print_choices(bad_page, dir_ / "missing.sqlite").error, START_PAGE);
}

}  // namespace
}  // namespace ledvora

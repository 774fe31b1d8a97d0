// The print options dialog's checks, without the dialog: their order, their messages, and the
// print options they give.
#include "desktop/windows/print_choices.hpp"
#include "pdf_test_support.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ledvora {
namespace {

using test::numbered_row;
using test::TempDir;
using test::write_working_database;

using namespace test::print_messages;

class PrintChoicesCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        write_working_database(db_, {numbered_row(""), numbered_row("10; 12"), numbered_row("20"), numbered_row("A 5")});
    }
    TempDir dir_;
    std::filesystem::path db_ = dir_ / "w.sqlite";
};

TEST_F(PrintChoicesCheck, TheDefaultsPrintEverything)
{
    const PrintCheck check = check_print_choices(PrintChoices{}, db_);
    ASSERT_TRUE(check.options) << check.error;
    EXPECT_EQ(check.error, "");
    EXPECT_EQ(check.options->first, std::nullopt);
    EXPECT_EQ(check.options->last, std::nullopt);
    EXPECT_TRUE(check.options->show_summary);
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
        {"last included and blank", with([](PrintChoices& c) { c.to_end = false; c.last = std::string(" \t"); }), EMPTY_BOUND},
        {"first above last", with([](PrintChoices& c) {
             c.from_start = c.to_end = false;
             c.first = std::string("12");
             c.last = std::string("9");
         }), FIRST_ABOVE_LAST},
        {"no printable row", with([](PrintChoices& c) { c.from_start = false; c.first = std::string("21"); c.to_end = false; c.last = std::string("99"); }),
         NO_PRINTABLE_ROW_MESSAGE},
        {"bad start page and bad range", with([](PrintChoices& c) {
             c.start_page = std::string("0");
             c.from_start = false;
             c.to_end = false;
             c.first = std::string("12");
             c.last = std::string("9");
         }), START_PAGE},
        {"bad range and no row", with([](PrintChoices& c) {
             c.from_start = false;
             c.first = std::string("99");
             c.to_end = false;
         }), EMPTY_BOUND},
        // A checked box ignores the text of its entry, whatever it is.
        {"ignored texts", with([](PrintChoices& c) { c.first = std::string("99"); c.last = std::string(""); }), ""},
        {"range of one number in a cell of two", with([](PrintChoices& c) { c.from_start = c.to_end = false; c.first = std::string("12"); c.last = std::string("12"); }), ""},
    };
    for (const Case& c : cases) {
        const PrintCheck check = check_print_choices(c.choices, db_);
        EXPECT_EQ(check.error, c.error) << c.what;
        EXPECT_EQ(check.options.has_value(), c.error.empty()) << c.what;
    }
}

TEST_F(PrintChoicesCheck, TheOptionsCarryTheTrimmedBoundsAndEveryChoice)
{
    PrintChoices choices;
    choices.from_start = false;
    choices.first = std::string("  10 ");
    choices.to_end = false;
    choices.last = std::string("\t20");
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

TEST_F(PrintChoicesCheck, ADatabaseWithoutNumbersFailsEvenWithTheDefaults)
{
    const auto blank = dir_ / "blank.sqlite";
    write_working_database(blank, {numbered_row(""), numbered_row(" ; ")});
    EXPECT_EQ(check_print_choices(PrintChoices{}, blank).error, NO_PRINTABLE_ROW_MESSAGE);
}

TEST_F(PrintChoicesCheck, AnUnreadableDatabaseIsNotOneOfTheChecks)
{
    EXPECT_ANY_THROW(check_print_choices(PrintChoices{}, dir_ / "missing.sqlite"));
    // The checks before it still come first.
    PrintChoices bad_page;
    bad_page.start_page = std::string("x");
    EXPECT_EQ(check_print_choices(bad_page, dir_ / "missing.sqlite").error, START_PAGE);
}

}  // namespace
}  // namespace ledvora

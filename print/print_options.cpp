/*
 * Checks the start page and the place of the page number. The start page is brought to a plain
 * integer from either of its forms, and the place can come in as texts or as enumerators. Each
 * kind of choice has one helper that throws its message, so both ways of giving a place are
 * refused alike.
 */
#include "print/print_options.hpp"

#include "base/failure.hpp"
#include "base/unicode.hpp"
#include "base/whole_number.hpp"

namespace ledvora {

namespace {

[[noreturn]] void bad_start_page()
{
    throw Failure("Почетни број странице мора бити позитиван цео број.");
}

[[noreturn]] void bad_page_number_place()
{
    throw Failure("Неисправно место исписа броја странице.");
}

}  // namespace

std::int64_t validate_start_page(const StartPage& value)
{
    // An integer is written out as digits so that both forms pass the same parser; -5 becomes "-5"
    // and is refused there. The string must outlive the view taken from it below.
    const std::string decimal = std::holds_alternative<std::int64_t>(value)
                                    ? std::to_string(std::get<std::int64_t>(value))
                                    : std::get<std::string>(value);
    const std::string_view text = strip_white_space(decimal);
    const std::optional<std::uint64_t> number = parse_whole_number(text, MAX_START_PAGE);
    // Zero parses as a whole number, so it needs its own test: " 007 " gives 7, "0" is refused.
    if (!number || *number < 1) bad_start_page();
    return static_cast<std::int64_t>(*number);
}

std::pair<PageMargin, PagePosition> parse_page_number_place(std::string_view page_margin,
                                                            std::string_view page_position)
{
    const bool margin_known = page_margin == "top" || page_margin == "bottom";
    const bool position_known = page_position == "center" || page_position == "right";
    if (!margin_known || !position_known) bad_page_number_place();
    return {page_margin == "bottom" ? PageMargin::Bottom : PageMargin::Top,
            page_position == "right" ? PagePosition::Right : PagePosition::Center};
}

void validate_page_number_place(PageMargin page_margin, PagePosition page_position)
{
    // An enum class can hold a value outside its enumerators after a cast, hence the test.
    const bool margin_known = page_margin == PageMargin::Top || page_margin == PageMargin::Bottom;
    const bool position_known = page_position == PagePosition::Center || page_position == PagePosition::Right;
    if (!margin_known || !position_known) bad_page_number_place();
}

}  // namespace ledvora

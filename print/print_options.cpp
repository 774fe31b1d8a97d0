#include "print/print_options.hpp"

#include "isis/failure.hpp"
#include "isis/unicode_text.hpp"

namespace ledvora {

namespace {

[[noreturn]] void bad_start_page()
{
    throw Failure("Почетни број странице мора бити позитиван цео број.");
}

}  // namespace

std::int64_t validate_start_page(const StartPage& value)
{
    const std::string decimal = std::holds_alternative<std::int64_t>(value)
                                    ? std::to_string(std::get<std::int64_t>(value))
                                    : std::get<std::string>(value);
    const std::string_view text = strip_white_space(decimal);
    if (text.empty()) bad_start_page();
    std::int64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') bad_start_page();
        if (number > (MAX_START_PAGE - (c - '0')) / 10) bad_start_page();
        number = number * 10 + (c - '0');
    }
    if (number < 1) bad_start_page();
    return number;
}

PageNumberPlace validate_page_number_place(std::string_view page_margin, std::string_view page_position)
{
    const bool margin_known = page_margin == "top" || page_margin == "bottom";
    const bool position_known = page_position == "center" || page_position == "right";
    if (!margin_known || !position_known) throw Failure("Неисправно место исписа броја странице.");
    return PageNumberPlace{page_margin == "bottom", page_position == "right"};
}

}  // namespace ledvora

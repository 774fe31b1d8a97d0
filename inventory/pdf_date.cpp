/*
 * Puts dots into a date of six or eight digits once day, month and year are known to form a
 * calendar date. A text that fails a test comes back stripped but otherwise unchanged.
 */
#include "inventory/pdf_date.hpp"

#include "base/unicode.hpp"
#include "base/whole_number.hpp"

#include <algorithm>

namespace ledvora {

namespace {

// The value of at most eight ASCII digits, already checked.
int number(std::string_view digits)
{
    return static_cast<int>(parse_whole_number(digits).value_or(0));
}

bool leap_year(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int month, int year)
{
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap_year(year) ? 29 : DAYS[month - 1];
}

}  // namespace

std::string format_pdf_date(std::optional<std::string_view> value)
{
    const std::string_view text = strip_white_space(value.value_or(std::string_view()));
    if ((text.size() != 6 && text.size() != 8) || !all_ascii_digits(text)) return std::string(text);

    const int day = number(text.substr(0, 2));
    const int month = number(text.substr(2, 2));
    std::string year_text(text.substr(4));
    // Two-digit years from 69 on belong to the 1900s, lower ones to the 2000s: "010269" becomes
    // 1969 and "010268" becomes 2068.
    if (year_text.size() == 2) year_text.insert(0, number(year_text) >= 69 ? "19" : "20");
    const int year = number(year_text);

    // The month is tested before days_in_month is called, because it indexes the table there
    // without a check. The year test refuses "0000".
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > days_in_month(month, year)) {
        return std::string(text);
    }
    std::string formatted(text.substr(0, 2));
    formatted += '.';
    formatted += text.substr(2, 2);
    formatted += '.';
    formatted += year_text;
    formatted += '.';
    return formatted;
}

}  // namespace ledvora

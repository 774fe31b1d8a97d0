/*
 * Turns serial day numbers and ISO 8601 texts into calendar dates and microsecond counts, and
 * formats such values as text. Serials are rounded to whole milliseconds before being split into
 * days and time, so a carry at midnight reaches the date. The ISO parser moves one shared position
 * through the text with small helpers that step past a piece only once it matches. Out-of-range
 * serials and malformed texts give nullopt, not a nearest value.
 */
#include "exchange/spreadsheet_dates.hpp"

#include "base/whole_number.hpp"

#include <chrono>
#include <cmath>

namespace ledvora {

namespace {

constexpr std::int64_t MILLISECONDS_PER_DAY = 86'400'000;
constexpr double MAX_SERIAL = 3.0e6;  // past 9999-12-31 in both systems

// Pads but never cuts: 7 gives "07" and 100 gives "100", which duration_text relies on for hours
// past 99.
std::string two_digits(std::int64_t value)
{
    std::string text = value < 10 ? "0" : "";
    text += std::to_string(value);
    return text;
}

std::string four_digits(int value)
{
    std::string text = std::to_string(value);
    return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

// Going through sys_days makes this plain day counting, so month ends and leap years come out
// right.
CalendarDate plus_days(std::chrono::year_month_day start, std::int64_t days)
{
    const std::chrono::year_month_day date{std::chrono::sys_days{start} + std::chrono::days{days}};
    return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day())};
}

// Hours, minutes and seconds of a duration in microseconds; the fraction only when present.
std::string clock_text(std::int64_t hours, std::int64_t microseconds_in_hour)
{
    const std::int64_t seconds = microseconds_in_hour / 1'000'000;
    const std::int64_t fraction = microseconds_in_hour % 1'000'000;
    std::string text = two_digits(hours) + ":" + two_digits(seconds / 60) + ":" + two_digits(seconds % 60);
    if (fraction != 0) {
        const std::string digits = std::to_string(fraction);
        text += '.';
        // Leading zeros keep the place value: 50,000 microseconds print as ".050000", not
        // ".50000".
        text.append(6 - digits.size(), '0');
        text += digits;
    }
    return text;
}

// Reads exactly `count` ASCII digits at `pos`.
std::optional<int> digits_at(std::string_view text, std::size_t& pos, std::size_t count)
{
    // The subtraction is unsigned and needs pos to be within the text; it holds because pos only
    // moves past characters already checked.
    if (text.size() - pos < count) return std::nullopt;
    const std::optional<std::uint64_t> value = parse_whole_number(text.substr(pos, count));
    if (!value) return std::nullopt;
    pos += count;
    return static_cast<int>(*value);
}

bool take(std::string_view text, std::size_t& pos, char c)
{
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// HH:MM[:SS[.fraction]] at `pos`.
std::optional<std::int64_t> parse_time(std::string_view text, std::size_t& pos)
{
    const auto hours = digits_at(text, pos, 2);
    if (!hours || !take(text, pos, ':')) return std::nullopt;
    const auto minutes = digits_at(text, pos, 2);
    if (!minutes || *hours > 23 || *minutes > 59) return std::nullopt;
    std::int64_t microseconds = (std::int64_t{*hours} * 3600 + std::int64_t{*minutes} * 60) * 1'000'000;
    if (take(text, pos, ':')) {
        const auto seconds = digits_at(text, pos, 2);
        if (!seconds || *seconds > 59) return std::nullopt;
        microseconds += std::int64_t{*seconds} * 1'000'000;
        if (take(text, pos, '.')) {
            std::int64_t fraction = 0;
            std::size_t digits = 0;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                // Digits past the sixth are consumed but dropped, so the value is cut, not
                // rounded, and cannot overflow however long the fraction is.
                if (digits < 6) fraction = fraction * 10 + (text[pos] - '0');
                ++digits;
                ++pos;
            }
            if (digits == 0) return std::nullopt;
            // Scales short fractions to microseconds: ".5" reads as 5 and becomes 500,000.
            for (std::size_t i = digits; i < 6; ++i) fraction *= 10;
            microseconds += fraction;
        }
    }
    return microseconds;
}

}  // namespace

std::optional<DateTimeValue> serial_date_time(double serial, DateSystem system)
{
    if (!std::isfinite(serial) || serial < 0 || serial > MAX_SERIAL) return std::nullopt;
    // Rounding the whole serial, not just its fraction, lets 1.999999999999 become day 2 at 00:00.
    // MAX_SERIAL keeps the product near 2.6e14, well inside int64.
    const std::int64_t milliseconds = std::llround(serial * static_cast<double>(MILLISECONDS_PER_DAY));
    const std::int64_t days = milliseconds / MILLISECONDS_PER_DAY;
    const std::int64_t microseconds = (milliseconds % MILLISECONDS_PER_DAY) * 1000;
    using namespace std::chrono;
    CalendarDate date;
    if (system == DateSystem::Excel1904) {
        date = plus_days(year{1904} / January / 1, days);
    } else if (days == 60) {
        date = {1900, 2, 29};  // the day the 1900 system counts although it never was
    } else if (days < 60) {
        // Serial 1 is 1900-01-01 and 59 is 1900-02-28. After the extra day 60 the base moves back
        // one day, so that 61 gives 1900-03-01.
        date = plus_days(year{1899} / December / 31, days);
    } else {
        date = plus_days(year{1899} / December / 30, days);
    }
    // MAX_SERIAL lies somewhat beyond year 9999, so the exact limit is set here, after rounding.
    if (date.year > 9999) return std::nullopt;
    return DateTimeValue{date, microseconds};
}

std::optional<std::int64_t> serial_time_of_day(double serial)
{
    if (!std::isfinite(serial) || serial < 0 || serial > MAX_SERIAL) return std::nullopt;
    const std::int64_t milliseconds = std::llround(serial * static_cast<double>(MILLISECONDS_PER_DAY));
    // A fraction that rounds up to a full day wraps to 0, midnight.
    return (milliseconds % MILLISECONDS_PER_DAY) * 1000;
}

std::optional<IsoValue> parse_iso_date_time(std::string_view text)
{
    IsoValue value;
    std::size_t pos = 0;
    // A dash at index 4 marks a date; anything else must parse as a time. The length test comes
    // first to keep the index in range.
    if (text.size() >= 10 && text[4] == '-') {
        const auto year = digits_at(text, pos, 4);
        if (!year || !take(text, pos, '-')) return std::nullopt;
        const auto month = digits_at(text, pos, 2);
        if (!month || !take(text, pos, '-')) return std::nullopt;
        const auto day = digits_at(text, pos, 2);
        if (!day) return std::nullopt;
        const std::chrono::year_month_day check{std::chrono::year{*year},
                                                std::chrono::month{static_cast<unsigned>(*month)},
                                                std::chrono::day{static_cast<unsigned>(*day)}};
        // Refuses days the calendar lacks, such as 2023-02-29, and also 1900-02-29, which serial
        // 60 does produce.
        if (!check.ok()) return std::nullopt;
        value.date = CalendarDate{*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)};
        if (pos < text.size() && !take(text, pos, 'T')) return std::nullopt;
    }
    if (pos < text.size()) {
        value.time = parse_time(text, pos);
        if (!value.time) return std::nullopt;
        // The Z is optional and changes nothing in the time. An offset such as +02:00 stays unread
        // and is refused by the end check below.
        take(text, pos, 'Z');
    }
    if (pos != text.size() || (!value.date && !value.time)) return std::nullopt;
    return value;
}

std::string iso_date(const CalendarDate& date)
{
    return four_digits(date.year) + "-" + two_digits(date.month) + "-" + two_digits(date.day);
}

std::string compact_date(const CalendarDate& date)
{
    return two_digits(date.day) + two_digits(date.month) + four_digits(date.year);
}

std::string time_of_day(std::int64_t microseconds)
{
    return clock_text(microseconds / 3'600'000'000, microseconds % 3'600'000'000);
}

std::string iso_date_time(const DateTimeValue& value)
{
    return iso_date(value.date) + "T" + time_of_day(value.microseconds);
}

std::optional<std::string> duration_text(double serial)
{
    if (!std::isfinite(serial) || std::fabs(serial) > MAX_SERIAL) return std::nullopt;
    const std::int64_t milliseconds = std::llround(std::fabs(serial) * static_cast<double>(MILLISECONDS_PER_DAY));
    const std::int64_t microseconds = milliseconds * 1000;
    const std::string text = clock_text(microseconds / 3'600'000'000, microseconds % 3'600'000'000);
    // The sign is added after rounding the magnitude: -1.5 gives "-36:00:00", while a tiny
    // negative that rounds to zero gets no minus.
    return serial < 0 && milliseconds != 0 ? "-" + text : text;
}

}  // namespace ledvora

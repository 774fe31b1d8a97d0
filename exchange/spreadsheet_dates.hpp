#pragma once
// Dates and times as workbooks store them: serial day numbers in the 1900 system (with its
// fictitious 29 February 1900) or the 1904 system, and ISO 8601 texts.
#include "exchange/workbook_package.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ledvora {

struct CalendarDate {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
};

inline constexpr std::int64_t MICROSECONDS_PER_DAY = 86'400'000'000;

struct DateTimeValue {
    CalendarDate date;
    std::int64_t microseconds = 0;  // since midnight
};

// The date and time of a serial number rounded to the millisecond, as a spreadsheet shows it;
// nothing for a negative serial or one past 9999-12-31.
std::optional<DateTimeValue> serial_date_time(double serial, DateSystem system);

// A time of day in microseconds since midnight, from the fraction of a serial number rounded
// to the millisecond; nothing outside the serials that serial_date_time accepts.
std::optional<std::int64_t> serial_time_of_day(double serial);

// The pieces of an ISO 8601 date, date-time or time text; nothing when it is none of them.
struct IsoValue {
    std::optional<CalendarDate> date;
    std::optional<std::int64_t> time;
};
std::optional<IsoValue> parse_iso_date_time(std::string_view text);

std::string iso_date(const CalendarDate& date);         // 2024-03-15
std::string compact_date(const CalendarDate& date);     // 15032024
std::string time_of_day(std::int64_t microseconds);     // 10:20:30 or 10:20:30.500000
std::string iso_date_time(const DateTimeValue& value);  // 2024-03-15T10:20:30
// An elapsed time: hours without bound, then minutes and seconds (-25:00:00); nothing for a
// magnitude past the serials that serial_date_time accepts.
std::optional<std::string> duration_text(double serial);

}  // namespace ledvora

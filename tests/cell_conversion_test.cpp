/*
 * Pins the text that cell_text gives for a spreadsheet cell, depending on the kind of cell, its
 * stored value, its number format and the date system. One table runs each row twice, once as a
 * cell of column B, where a full date becomes eight digits in day, month, year order, and once as
 * a cell of another column, where the same date becomes ISO text. A shorter test does the same job
 * for the 1904 system. The rows share no state, so new ones can go in at any place.
 */
#include "exchange/cell_conversion.hpp"
#include "exchange/spreadsheet_dates.hpp"

#include <gtest/gtest.h>

namespace ledvora {
namespace {

using Kind = SheetCell::Kind;

// The two expected texts differ only in rows whose value resolves to a calendar date; times,
// durations, plain numbers and unreadable values repeat the same text.
struct Case {
    Kind kind;
    const char* value;
    NumberFormat format;
    const char* in_b;       // the text in the date column B
    const char* elsewhere;  // the text in any other column
};

// A value that cannot be read as its kind or format promises keeps its stored text, and nothing is
// thrown: serial 2958466 is one day past 9999-12-31, -1 lies before the first day, and 2024-02-30
// is no date.
TEST(CellConversion, EveryKindOfCellInThe1900System)
{
    using enum FormatKind;
    // The second member is the fill width that the ZeroFilled rows set, so it stays 0 for dates
    // and times.
    const NumberFormat date{Date, 0};
    const NumberFormat date_time{DateTime, 0};
    const NumberFormat time{Time, 0};
    // Serial 60 is 29 February 1900, a day the real calendar lacks, so 61 is 1 March.
    // 45366.999999999 lies about 86 microseconds before midnight and rounds into the 16th, which
    // must move the date in column B too. As a time, 1.25 drops its whole day; as a duration, 1.5
    // keeps it and gives 36 hours. A fill width counts the minus sign (-42 at width 4 is -042) and
    // applies to values stored as plain digits, so 42.0 stays 42.
    const Case cases[] = {
        {Kind::Empty, "", {}, "", ""},
        {Kind::Text, "  текст\n", {}, "  текст\n", "  текст\n"},
        {Kind::Text, "=A1", {}, "=A1", "=A1"},
        {Kind::Formula, "=A1+1", date, "=A1+1", "=A1+1"},
        {Kind::Error, "#N/A", {}, "#N/A", "#N/A"},
        {Kind::Boolean, "1", {}, "True", "True"},
        {Kind::Boolean, "0", {}, "False", "False"},
        {Kind::Other, "нешто", {}, "нешто", "нешто"},
        // Dates: 45366 is 15 March 2024.
        {Kind::Number, "45366", date, "15032024", "2024-03-15T00:00:00"},
        {Kind::Number, "45366.430902777778", date_time, "15032024", "2024-03-15T10:20:30"},
        {Kind::Number, "45366.430908564815", date_time, "15032024", "2024-03-15T10:20:30.500000"},
        {Kind::Number, "45366.999999999", date_time, "16032024", "2024-03-16T00:00:00"},
        {Kind::Number, "1", date, "01011900", "1900-01-01T00:00:00"},
        {Kind::Number, "59", date, "28021900", "1900-02-28T00:00:00"},
        {Kind::Number, "60", date, "29021900", "1900-02-29T00:00:00"},
        {Kind::Number, "61", date, "01031900", "1900-03-01T00:00:00"},
        {Kind::Number, "2958465", date, "31129999", "9999-12-31T00:00:00"},
        {Kind::Number, "2958466", date, "2958466", "2958466"},
        {Kind::Number, "-1", date, "-1", "-1"},
        // Times of day.
        {Kind::Number, "0.43090277777777775", time, "10:20:30", "10:20:30"},
        {Kind::Number, "0.5", date, "12:00:00", "12:00:00"},
        {Kind::Number, "1.25", time, "06:00:00", "06:00:00"},
        {Kind::Number, "0.000005787037037", time, "00:00:00.500000", "00:00:00.500000"},
        {Kind::Number, "1.5", {Duration, 0}, "36:00:00", "36:00:00"},
        // Numbers.
        {Kind::Number, "1234", {}, "1234", "1234"},
        {Kind::Number, "1234.0", {}, "1234", "1234"},
        {Kind::Number, "1E+20", {}, "100000000000000000000", "100000000000000000000"},
        {Kind::Number, "1E+23", {}, "99999999999999991611392", "99999999999999991611392"},
        {Kind::Number, "12.5", {}, "12.5", "12.5"},
        {Kind::Number, "0.0001", {}, "0.0001", "0.0001"},
        {Kind::Number, "0.00001", {}, "1e-05", "1e-05"},
        {Kind::Number, "-0", {}, "0", "0"},
        {Kind::Number, "abc", {}, "abc", "abc"},
        {Kind::Number, "", {}, "", ""},
        {Kind::Number, "inf", {}, "inf", "inf"},
        // Zero-filled integers.
        {Kind::Number, "42", {ZeroFilled, 5}, "00042", "00042"},
        {Kind::Number, "-42", {ZeroFilled, 4}, "-042", "-042"},
        {Kind::Number, "123456", {ZeroFilled, 5}, "123456", "123456"},
        {Kind::Number, "42.0", {ZeroFilled, 5}, "42", "42"},
        {Kind::Number, "4.2E+1", {ZeroFilled, 5}, "42", "42"},
        {Kind::Number, "42.5", {ZeroFilled, 5}, "42.5", "42.5"},
        {Kind::Number, "42", {}, "42", "42"},
        // ISO dates of date cells.
        {Kind::IsoDate, "2024-03-15", {}, "15032024", "2024-03-15"},
        {Kind::IsoDate, "2024-03-15T10:20:30", {}, "15032024", "2024-03-15T10:20:30"},
        {Kind::IsoDate, "2024-03-15T10:20:30.5Z", {}, "15032024", "2024-03-15T10:20:30.500000"},
        {Kind::IsoDate, "10:20:00", {}, "10:20:00", "10:20:00"},
        {Kind::IsoDate, "2024-02-30", {}, "2024-02-30", "2024-02-30"},
        {Kind::IsoDate, "јуче", {}, "јуче", "јуче"},
    };
    for (const Case& c : cases) {
        SheetCell cell;
        cell.kind = c.kind;
        cell.value = c.value;
        EXPECT_EQ(cell_text(cell, true, c.format, DateSystem::Excel1900), c.in_b) << c.value;
        EXPECT_EQ(cell_text(cell, false, c.format, DateSystem::Excel1900), c.elsewhere) << c.value;
    }
}

// Day 0 is 1 January 1904, 1462 days after the 1900 system's start, so 15 March 2024 is 45366 -
// 1462 = 43904. Since 0 is a real day here, 0.5 as a date and time keeps its date, while a Time
// format still gives the hour alone.
TEST(CellConversion, The1904SystemCountsFromItsOwnDay)
{
    const struct {
        const char* value;
        FormatKind kind;
        const char* text;
    } cases[] = {
        {"0", FormatKind::Date, "1904-01-01T00:00:00"},
        {"0.5", FormatKind::DateTime, "1904-01-01T12:00:00"},
        {"43904", FormatKind::Date, "2024-03-15T00:00:00"},
        {"0.25", FormatKind::Time, "06:00:00"},
    };
    for (const auto& c : cases) {
        SheetCell cell{Kind::Number, c.value, 0};
        EXPECT_EQ(cell_text(cell, false, {c.kind, 0}, DateSystem::Excel1904), c.text) << c.value;
    }
    // Column B takes the same eight-digit form whichever system the serial was counted in.
    SheetCell cell{Kind::Number, "43904", 0};
    EXPECT_EQ(cell_text(cell, true, {FormatKind::Date, 0}, DateSystem::Excel1904), "15032024");
}

}  // namespace
}  // namespace ledvora

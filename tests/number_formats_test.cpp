/*
 * Pins how spreadsheet number format codes, and the built-in ids that stand for some of them, map
 * to a NumberFormat: a kind and a digit count, which is nonzero here only for zero-filled
 * integers.
 */
#include "exchange/number_formats.hpp"

#include <gtest/gtest.h>

namespace ledvora {
namespace {

TEST(NumberFormats, CodesAreClassified)
{
    using enum FormatKind;
    // A date letter counts only as live code: the d in [Red], in quotes or after a backslash
    // leaves the default format. "00000" gives width 5, but a second section or a decimal point
    // makes it default again.
    const struct {
        const char* code;
        NumberFormat format;
    } cases[] = {
        {"General", {}},
        {"0.00", {}},
        {"#,##0", {}},
        {"0.00E+00", {}},
        {"@", {}},
        {"0", {ZeroFilled, 1}},
        {"00000", {ZeroFilled, 5}},
        {"00000;-00000", {}},
        {"000.0", {}},
        {"dd.mm.yyyy", {Date, 0}},
        {"d-mmm-yy", {Date, 0}},
        {"mmmm", {Date, 0}},
        {"[$-409]mmmm d, yyyy;@", {Date, 0}},
        {"yyyy-mm-dd hh:mm:ss", {DateTime, 0}},
        {"m/d/yyyy h:mm", {DateTime, 0}},
        {"h:mm", {Time, 0}},
        {"hh:mm:ss", {Time, 0}},
        {"mm:ss.0", {Time, 0}},
        {"h:mm AM/PM", {Time, 0}},
        {"h:mm A/P", {Time, 0}},
        {"[h]:mm:ss", {Duration, 0}},
        {"[mm]:ss", {Duration, 0}},
        {"[Red]0.00", {}},
        {"0.0 \"dm\"", {}},
        {"#,##0 \\d", {}},
        {"0_);(0)", {}},
        {"0;[Red]-0;\"yyyy\"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(classify_format_code(c.code), c.format) << c.code;
}

TEST(NumberFormats, BuiltinIds)
{
    using enum FormatKind;
    EXPECT_EQ(builtin_format(0), NumberFormat{});
    // Id 1 is the code "0", hence the same width 1 as in the table above.
    EXPECT_EQ(builtin_format(1), (NumberFormat{ZeroFilled, 1}));
    EXPECT_EQ(builtin_format(2), NumberFormat{});
    EXPECT_EQ(builtin_format(14), (NumberFormat{Date, 0}));
    EXPECT_EQ(builtin_format(21), (NumberFormat{Time, 0}));
    EXPECT_EQ(builtin_format(22), (NumberFormat{DateTime, 0}));
    EXPECT_EQ(builtin_format(46), (NumberFormat{Duration, 0}));
    EXPECT_EQ(builtin_format(49), NumberFormat{});
}

}  // namespace
}  // namespace ledvora

/*
 * Checks how counts are written in Serbian: counted joins a number with the noun form it calls
 * for, grouped_number puts dots between thousands, and progress_text uses the dots only when asked
 * to.
 */
#include "base/progress.hpp"
#include "base/serbian_counts.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ledvora {
namespace {

// The last digit decides, unless the number ends in 11 to 14: 21 takes the form of 1, and 22 that
// of 2, but 12 that of 5.
TEST(SerbianCounts, TheNounTakesTheFormSerbianGivesTheNumber)
{
    const std::pair<std::int64_t, std::string> records[] = {
        {0, "0 записа"},       {1, "1 запис"},
        {2, "2 записа"},       {4, "4 записа"},
        {5, "5 записа"},       {11, "11 записа"},
        {12, "12 записа"},     {14, "14 записа"},
        {21, "21 запис"},      {22, "22 записа"},
        {101, "101 запис"},    {111, "111 записа"},
        {1001, "1.001 запис"}, {264499, "264.499 записа"},
    };
    for (const auto& [count, text] : records) EXPECT_EQ(counted(count, RECORDS), text) << count;
    // Here all three forms differ, while "записа" serves both 2 and 5. 506694 ends in 94, so its 4
    // gives "реда".
    const std::pair<std::int64_t, std::string> rows[] = {
        {1, "1 инвентарни ред"},
        {2, "2 инвентарна реда"},
        {3, "3 инвентарна реда"},
        {5, "5 инвентарних редова"},
        {12, "12 инвентарних редова"},
        {31, "31 инвентарни ред"},
        {44, "44 инвентарна реда"},
        {506694, "506.694 инвентарна реда"},
        {1000000, "1.000.000 инвентарних редова"},
    };
    for (const auto& [count, text] : rows) EXPECT_EQ(counted(count, INVENTORY_ROWS), text) << count;
    EXPECT_EQ(counted(3, ROWS), "3 реда");
    EXPECT_EQ(counted(7, ROWS), "7 редова");
}

TEST(SerbianCounts, DigitsGroupedByThreeWithDots)
{
    // Covers both sides of the first dot, 999 and 1.000, a zero-filled group, and the largest
    // 64-bit value with a leading group of two digits.
    const std::pair<std::uint64_t, std::string> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {12345, "12.345"},
        {100000, "100.000"},
        {1048575, "1.048.575"},
        {std::numeric_limits<std::uint64_t>::max(), "18.446.744.073.709.551.615"},
    };
    for (const auto& [count, text] : cases) EXPECT_EQ(grouped_number(count), text) << count;
    // The window's progress groups them; a terminal's line keeps the digits plain for scripts.
    EXPECT_EQ(progress_text("Записи", {264499, 0.5}, DigitGrouping::Grouped), "Записи: 264.499 (50 %)");
    // Without the last argument the digits stay ungrouped.
    EXPECT_EQ(progress_text("Записи", {264499, 0.5}), "Записи: 264499 (50 %)");
}

}  // namespace
}  // namespace ledvora

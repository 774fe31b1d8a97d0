/*
 * Pins the text number_text gives a double: whole values as their exact integer digits, fractions
 * as the shortest decimal that parses back to the same double.
 */
#include "exchange/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace ledvora {
namespace {

TEST(NumberText, WholeValuesAreExactIntegers)
{
    // 1e23 has no exact double, so the digits of its nearest neighbour are expected, not a rounded
    // 1 and zeros. 2^64 is one past the unsigned 64-bit range, and negative zero loses its sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1234.0, "1234"},
        {-42.0, "-42"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e15, "1000000000000000"},
        {1e20, "100000000000000000000"},
        {1e23, "99999999999999991611392"},
        {-1e23, "-99999999999999991611392"},
        {9007199254740993.0, "9007199254740992"},  // the double nearest 2^53 + 1
        {std::ldexp(1.0, 64), "18446744073709551616"},
        {9.2e18, "9200000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number_text(c.value), c.text) << c.text;
    }
    const std::string largest = number_text(std::numeric_limits<double>::max());
    EXPECT_EQ(largest.size(), 309u);
    // Both ends are checked because padding with zeros after 17 digits would still pass the size
    // and prefix checks.
    EXPECT_TRUE(largest.starts_with("17976931348623157")) << largest;
    EXPECT_TRUE(largest.ends_with("858368")) << largest;
}

TEST(NumberText, FractionsAreTheShortestTextThatReadsBack)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12.5, "12.5"},
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {1e-05, "1e-05"},
        {-1.5e-07, "-1.5e-07"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789012.25, "123456789012.25"},
        {1234567890123456.5, "1234567890123456.5"},
        {5e-324, "5e-324"},
        {0.1 + 0.2, "0.30000000000000004"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number_text(c.value), c.text) << c.text;
        // Exact equality is intended: 0.1 + 0.2 needs all 17 digits, since "0.3" reads back as a
        // different double.
        EXPECT_EQ(std::strtod(number_text(c.value).c_str(), nullptr), c.value) << c.text;
    }
}

}  // namespace
}  // namespace ledvora

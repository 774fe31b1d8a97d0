/*
 * Checks the _xHHHH_ escapes that spreadsheet files use for characters they cannot hold directly,
 * in both directions, and the length of text in UTF-16 units. Text escaped for the writer must
 * decode to exactly what it was.
 */
#include "exchange/cell_escapes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ledvora {
namespace {

using namespace std::string_literals;

// Decoding is a single pass: _x005F_ yields an underscore that does not join the x0041_ after it,
// so the result is the literal _x0041_. Two escaped surrogates in a row combine into one
// character.
TEST(CellEscapes, DecodingFollowsSpreadsheetPrograms)
{
    const struct {
        // Held as std::string, not const char*, so that a row can contain a NUL character.
        std::string stored;
        std::string text;
    } cases[] = {
        {"a_x000D_b", "a\rb"},
        {"_x0001__x001f_", "\x01\x1f"},
        {"_x005F_x0041_", "_x0041_"},
        {"_x0041_", "A"},
        {"_x0416_", "Ж"},
        {"_xD83D__xDE00_", "😀"},
        {"_xD83D_ alone", "_xD83D_ alone"},  // a lone surrogate has no UTF-8 form
        {"_x00G1_ _x123_ x0041_ _X0041_", "_x00G1_ _x123_ x0041_ _X0041_"},
        {"_x0000_", "\0"s},
        {"тачно_", "тачно_"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_cell_escapes(c.stored), c.text) << c.stored;
}

TEST(CellEscapes, WriterEscapesReadBackAsTheSameText)
{
    // The writer library itself escapes the other C0 controls; these are the ones it cannot.
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"_x0041_", "_x005F_x0041_"},
        {"a_x005F_b", "a_x005F_x005F_b"},
        {"x\0y"s, "x_x0000_y"},
        {"\xEF\xBF\xBE\xEF\xBF\xBF", "_xFFFE__xFFFF_"},
        {"_x12_ обично _", "_x12_ обично _"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escape_for_writer(c.text), c.written);
        // The quick test must agree with the escaper: true exactly when escaping would change the
        // text.
        EXPECT_EQ(needs_writer_escapes(c.text), c.text != c.written);
        EXPECT_EQ(decode_cell_escapes(c.written), c.text);
    }
}

// A character outside the basic plane counts as two units, so the emoji and x make 3, while six
// Cyrillic letters count 6 despite their 12 bytes.
TEST(CellEscapes, LengthCountsUtf16Units)
{
    EXPECT_EQ(utf16_length(""), 0u);
    EXPECT_EQ(utf16_length("abc"), 3u);
    EXPECT_EQ(utf16_length("Љиљана"), 6u);
    EXPECT_EQ(utf16_length("😀x"), 3u);
}

}  // namespace
}  // namespace ledvora

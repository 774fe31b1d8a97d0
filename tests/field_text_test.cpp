/*
 * Checks how raw field bytes become text: decode maps the legacy bytes to UTF-8 and strips the
 * ends, subfields_of splits a field at '^', and the lookups collect subfield values over the
 * occurrences kept in a FieldMap. Example tables pin the edge cases, while one test walks through
 * all 256 bytes and takes the Windows-1250 characters from ICU as an outside reference. The last
 * tests cover terminal width and the stripping of white space in UTF-8 text.
 */
#include "isis/field_text.hpp"
#include "base/unicode.hpp"
#include "base/utf8.hpp"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/uchar.h>

namespace ledvora {
namespace {

// Takes int values because a braced list of char would refuse constants such as 225 as narrowing
// where char is signed. A zero byte would be kept too, since the text grows by push_back and not
// from a C string.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values) out.push_back(static_cast<char>(v));
    return out;
}

std::string utf8(char32_t c)
{
    std::string out;
    append_utf8(out, c);
    return out;
}

TEST(Decode, Examples)
{
    struct Case {
        std::string raw;
        std::string text;
    };
    // In the first row 130 gives Б, the capital of the letter that 226 gives in the second, and
    // the 32 and 9 at the ends are stripped. Two bytes may give one letter: 160 and 200 are both
    // Č. Separator bytes count as white space only at the ends: the 28 in front goes, the 31 in
    // the middle stays.
    const Case cases[] = {
        {bytes({32, 130, 242, 240, 9}), "Бон"},
        {bytes({225, 226, 227, 30}), "абв"},
        {bytes({160, 200}), "ČČ"},
        {bytes({138, 142, 154, 158}), "ИЉХШ"},
        {bytes({128}), "€"},
        {bytes({159, 224, 255}), "źŕ˙"},
        {bytes({161, 198, 162, 208}), "ĆĆĐĐ"},
        {bytes({168, 169, 170, 171, 172}), "čćđšž"},
        {bytes({28, 'a', 31, ' ', 'b', 13, 10}), "a\x1f b"},
        {"", ""},
        {"  \t ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.raw), c.text) << c.text;
}

// The branches follow the order of the rules, so a Cyrillic byte is taken before Windows-1250 is
// asked. Bytes 160 to 164 and 168 to 172 match no branch: here they must just not give U+FFFD and
// must obey the stripping rule.
TEST(Decode, EveryByteMapsByTheRulesInOrder)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* windows1250 = ucnv_open("windows-1250", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    for (int b = 0; b < 256; ++b) {
        const char32_t c = legacy_character(static_cast<unsigned char>(b));
        EXPECT_NE(c, 0xFFFDu) << b;
        if (b >= 129 && b <= 158) {
            // Both ranges hold thirty bytes and share one table: 129 and 225 are entry 0, 158 and
            // 254 entry 29. The table holds small letters, so the lower range needs the
            // upper-casing.
            EXPECT_EQ(c, static_cast<char32_t>(u_toupper(static_cast<UChar32>(CYR[b - 129])))) << b;
        } else if (b >= 225 && b <= 254) {
            EXPECT_EQ(c, CYR[b - 225]) << b;
        } else if (b >= 128 && !(b >= 160 && b <= 164) && !(b >= 168 && b <= 172)) {
            const char in = static_cast<char>(b);
            UChar out[4] = {};
            // ICU functions return at once when the status they are given already holds a failure,
            // so it is set back before the conversion.
            status = U_ZERO_ERROR;
            const int32_t n = ucnv_toUChars(windows1250, out, 4, &in, 1, &status);
            ASSERT_TRUE(U_SUCCESS(status));
            ASSERT_EQ(n, 1);
            EXPECT_EQ(c, static_cast<char32_t>(out[0])) << b;
        } else if (b < 128) {
            EXPECT_EQ(c, static_cast<char32_t>(b));
        }
        // Stripping works on bytes; it must agree with the decoded characters.
        const bool white = (b >= 9 && b <= 13) || (b >= 28 && b <= 32);
        EXPECT_EQ(is_white_space(c), white) << b;
        EXPECT_EQ(decode(bytes({b, 'x', b})), white ? "x" : utf8(c) + "x" + utf8(c)) << b;
    }
    ucnv_close(windows1250);
}

Subfields subfields(std::initializer_list<std::pair<char32_t, std::vector<std::string>>> list)
{
    return Subfields(list);
}

TEST(Parts, Examples)
{
    struct Case {
        std::string raw;
        Subfields expected;
    };
    // Text before the first '^' is dropped, and the character after a '^' is the code, even when
    // it is another '^'. Trailing '#' signs go first and white space after them: "Abc #" gives
    // "Abc", but "Abc# " ends in a space, so its '#' stays. A '^' at the very end has no code and
    // adds nothing. Byte 225 as a code is U+00E1, though decode turns it into а.
    const Case cases[] = {
        {"xx^aFirst^bSecond^aThird", subfields({{U'a', {"First", "Third"}}, {U'b', {"Second"}}})},
        {"^a^b  ^c", subfields({{U'a', {""}}, {U'b', {""}}, {U'c', {""}}})},
        {"^aAbc#", subfields({{U'a', {"Abc"}}})},
        {"^aAbc##", subfields({{U'a', {"Abc"}}})},
        {"^aAbc# ", subfields({{U'a', {"Abc#"}}})},
        {"^aAbc #", subfields({{U'a', {"Abc"}}})},
        {"^aX^", subfields({{U'a', {"X"}}})},
        {"^^x", subfields({{U'^', {"x"}}})},
        {"^a^^x", subfields({{U'a', {""}}, {U'^', {"x"}}})},
        {"^Ax^ay", subfields({{U'A', {"x"}}, {U'a', {"y"}}})},
        {bytes({'^', 225, 'x'}), subfields({{U'\u00E1', {"x"}}})},
        {"^\nv", subfields({{U'\n', {"v"}}})},
        {"no delimiter", {}},
        {"^", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(subfields_of(c.raw), c.expected) << c.raw;
}

TEST(Vals, AcrossOccurrencesAndCodes)
{
    FieldMap fields;
    fields.append("700", "^aX^aY");
    // The first ^a here is empty and is left out of the values, so the join has no "; ; " in it.
    // The same goes for the blank ^a of tag 200, whose ^A is a different code.
    fields.append("700", "^a^aZ");
    fields.append("200", "^Ax^ay^a  ");
    EXPECT_EQ(subfield_values(fields, "700", U'a'), (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_EQ(joined_subfield_values(fields, "700", U'a'), "X; Y; Z");
    EXPECT_EQ(subfield_values(fields, "200", U'a'), (std::vector<std::string>{"y"}));
    EXPECT_EQ(joined_subfield_values(fields, "996", U'f'), "");
    // Asking for a missing tag must not create it, as operator[] of a std::map would.
    EXPECT_FALSE(fields.contains("996"));
    EXPECT_EQ(joined_subfield_values(fields, "700", U'b'), "");
}

// Tags stand in the order of their first append, not sorted: "200" stays before "001", and the
// later "c" joins the "200" already there.
TEST(FieldMap, KeepsTagAndOccurrenceOrder)
{
    FieldMap fields;
    fields.append("200", "a");
    fields.append("001", "b");
    fields.append("200", "c");
    ASSERT_EQ(fields.tags.size(), 2u);
    EXPECT_EQ(fields.tags[0].first, "200");
    EXPECT_EQ(fields.tags[0].second, (Occurrences{"a", "c"}));
    EXPECT_EQ(fields.tags[1].first, "001");
    // Setting an empty list removes the tag, and get on a tag that is not there gives an empty
    // list instead of failing.
    fields.set("200", {});
    EXPECT_FALSE(fields.contains("200"));
    EXPECT_TRUE(fields.get("200").empty());
}

TEST(DisplayWidth, ColumnsOnATerminal)
{
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0},         {"--db ПУТАЊА", 11},  // Cyrillic: two bytes, one column
        {"Đorđević", 8},                       // Latin with diacritics
        {"e\u0301", 1},                        // a combining acute accent takes no column
        {"a\u200Bb", 2},                       // nor a zero-width space
        {"漢字", 4},                           // wide characters take two
        {"\xFF\xFE", 2},                       // malformed bytes: one replacement character each
    };
    for (const auto& [text, width] : cases) EXPECT_EQ(display_width(text), width) << text;
}

TEST(StripWhiteSpace, UnicodeAndSeparators)
{
    EXPECT_EQ(strip_white_space("\u00A0\u2003 x y\u3000\x1c"), "x y");
    EXPECT_EQ(strip_white_space("\u200Bx"), "\u200Bx");  // zero-width space is not White_Space
    // A malformed byte is not white space and comes back as the same byte, without a replacement
    // character.
    EXPECT_EQ(strip_white_space(" \xff "), "\xff");
    EXPECT_EQ(strip_white_space("\u0085"), "");
}

}  // namespace
}  // namespace ledvora

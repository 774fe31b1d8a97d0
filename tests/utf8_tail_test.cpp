// What a writer that converts whole characters holds back at the end of its text.
#include "console/utf8_tail.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ledvora {
namespace {

TEST(Utf8Tail, OnlyTheStartOfAnUnfinishedCharacterIsHeldBack)
{
    const struct {
        std::string text;
        std::size_t held;
    } cases[] = {
        {"", 0},
        {"Записи: 276\n", 0},
        {"Зап\xd0", 1},    // two-byte letter, first byte only
        {"a\xe2\x80", 2},  // „ cut after two of its three bytes
        {"a\xe2", 1},
        {"a\xf0\x9f\x93", 3},      // a four-byte character, its last byte missing
        {"a\xe2\x80\x9e", 0},      // „ whole
        {"a\xf0\x9f\x93\x96", 0},  // a four-byte character whole
        {"a\x80", 0},              // a stray continuation byte never becomes a character
        {"\x80\x80\x80\x80", 0},
        {"a\xff", 0},  // nor a byte that starts nothing
        {"a\xc0", 0},
        {"a\xf5\x80", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unfinished_utf8_tail(c.text), c.held) << testing::PrintToString(c.text);
    }
}

}  // namespace
}  // namespace ledvora

/*
 * Checks that a row becomes one JSON array of strings, escaping quotes, backslashes and control
 * characters but not Cyrillic, the emoji, 0x7f or the slash.
 */
#include "db/row_json.hpp"

#include <gtest/gtest.h>

namespace ledvora {
namespace {

using namespace std::string_literals;

TEST(RowJson, EscapesOnlyWhatTheFormatRequires)
{
    // Five cells are set; the other eight come out as empty strings.
    const InventoryRow row{"00042", "Ђорђе \"Ђока\" \\ 😀", "\b\f\n\r\t", "\x01\x1f\x7f"s + '\0', "/"};
    EXPECT_EQ(json_array_text(row),
              "[\"00042\", \"Ђорђе \\\"Ђока\\\" \\\\ 😀\", \"\\b\\f\\n\\r\\t\", \"\\u0001\\u001f\x7f\\u0000\", "
              "\"/\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"]");
}

}  // namespace
}  // namespace ledvora

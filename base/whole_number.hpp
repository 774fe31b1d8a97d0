#pragma once
// Whole numbers written as plain ASCII digits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ledvora {

// True for a text of ASCII digits only (an empty text included).
bool all_ascii_digits(std::string_view text);

// The value of one or more ASCII digits (leading zeros allowed), or nothing when the text is
// empty, holds anything else, or its value exceeds `max`.
std::optional<std::uint64_t> parse_whole_number(std::string_view digits, std::uint64_t max = UINT64_MAX);

// A number as the librarian reads it in a sentence: its digits in groups of three, joined by
// dots ("1.048.575").
std::string grouped_number(std::uint64_t value);

}  // namespace ledvora

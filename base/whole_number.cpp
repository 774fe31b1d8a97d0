/*
 * Checks, parses and formats unsigned decimal numbers, one digit at a time.
 */
#include "base/whole_number.hpp"

namespace ledvora {

bool all_ascii_digits(std::string_view text)
{
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::optional<std::uint64_t> parse_whole_number(std::string_view digits, std::uint64_t max)
{
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying: with max 255, "256" arrives at 25 and 6, and 25 exceeds 249 /
        // 10 = 24, while "255" passes.
        if (value > (max - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::string grouped_number(std::uint64_t value)
{
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: 1048575 gets dots at indexes 1 and 4, with six and
        // three left.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace ledvora

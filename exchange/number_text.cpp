/*
 * Writes doubles as decimal text. number_text picks the way: finite whole values go to
 * whole_number_text, which gives every digit of the exact value, and the others to
 * shortest_number_text, which rearranges the digits of std::to_chars. Whole values too large for a
 * 64-bit integer conversion are worked out by exact_decimal.
 */
#include "exchange/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ledvora {

namespace {

// Decimal digits of mantissa * 2^exponent, by repeated doubling in base 10^9 limbs.
std::string exact_decimal(std::uint64_t mantissa, int exponent)
{
    // Needs a mantissa above zero, or there would be no limb to print. A doubled limb plus carry
    // is at most 1,999,999,999, so the carry is 0 or 1.
    constexpr std::uint32_t base = 1'000'000'000;
    std::vector<std::uint32_t> limbs;  // least significant first
    while (mantissa > 0) {
        limbs.push_back(static_cast<std::uint32_t>(mantissa % base));
        mantissa /= base;
    }
    for (int i = 0; i < exponent; ++i) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t doubled = std::uint64_t{limb} * 2 + carry;
            limb = static_cast<std::uint32_t>(doubled % base);
            carry = static_cast<std::uint32_t>(doubled / base);
        }
        if (carry > 0) limbs.push_back(carry);
    }
    // Only the top limb goes unpadded; each lower one stands for nine digits. The limbs 5 and 1,
    // lowest first, give "1000000005".
    std::string text = std::to_string(limbs.back());
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(limbs[i]);
        text.append(9 - part.size(), '0');
        text += part;
    }
    return text;
}

}  // namespace

std::string whole_number_text(double value)
{
    const bool negative = std::signbit(value) && value != 0.0;
    const double magnitude = std::fabs(value);
    // Below this bound the value fits in 64 bits, and the cast is exact for a whole number.
    if (magnitude < 9.0e18) {
        std::string text = negative ? "-" : "";
        text += std::to_string(static_cast<std::uint64_t>(magnitude));
        return text;
    }
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
    // A double has 53 significant bits, so the scaled fraction is a whole number and nothing is
    // lost. From 9.0e18 up the exponent is at least 63, so the number of doublings is never
    // negative; 1e23 has exponent 77 and takes 24.
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    std::string text = negative ? "-" : "";
    text += exact_decimal(mantissa, exponent - 53);
    return text;
}

std::string shortest_number_text(double value)
{
    // Scientific form gives the shortest round-trip digits: "-1.25e+01".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    int exponent = 0;
    // std::from_chars refuses a leading plus, so it is stepped over; a minus is left for it to
    // read.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);

    std::string sign;
    if (!mantissa.empty() && mantissa.front() == '-') {
        sign = "-";
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (const char c : mantissa) {
        if (c != '.') digits += c;
    }

    std::string out = sign;
    if (exponent >= -4 && exponent < 16) {
        if (exponent < 0) {
            out += "0.";
            // 1.25e-03 has the digits "125" and gets two zeros after the point: 0.00125.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const auto integer_digits = static_cast<std::size_t>(exponent) + 1;
            // 1.5e+03 has four integer digits but only "15" to fill them, so two zeros follow:
            // 1500. 1.25e+01 has two, so "125" is split into 12.5.
            if (digits.size() <= integer_digits) {
                out += digits;
                out.append(integer_digits - digits.size(), '0');
            } else {
                out += digits.substr(0, integer_digits);
                out += '.';
                out += digits.substr(integer_digits);
            }
        }
        return out;
    }
    out += digits.front();
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += exponent < 0 ? "e-" : "e+";
    const std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    if (power.size() < 2) out += '0';
    out += power;
    return out;
}

std::string number_text(double value)
{
    // Infinity equals its own truncation, so it has to be kept out of the whole-number path
    // explicitly.
    if (std::isfinite(value) && value == std::trunc(value)) return whole_number_text(value);
    return shortest_number_text(value);
}

}  // namespace ledvora

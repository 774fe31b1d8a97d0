#pragma once
// Field text in the legacy code page of the catalogue, and its subfields.
#include "isis/field_map.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ledvora {

// The thirty lower-case letters of the Serbian Cyrillic alphabet, in alphabet order.
inline constexpr std::u32string_view CYR = U"абвгдђежзијклљмнњопрстћуфхцчџш";

// Serbian Latin letters with diacritics at fixed byte values.
inline constexpr std::array<std::pair<unsigned char, char32_t>, 10> LATIN = {{
    {160, U'Č'},
    {161, U'Ć'},
    {162, U'Đ'},
    {163, U'Š'},
    {164, U'Ž'},
    {168, U'č'},
    {169, U'ć'},
    {170, U'đ'},
    {171, U'š'},
    {172, U'ž'},
}};

// The character that the legacy code page gives to one byte.
char32_t legacy_character(unsigned char byte);

// Bytes to UTF-8 by the legacy code page, leading and trailing white space removed.
std::string decode(std::string_view raw);
// The same, appended to `out`.
void decode_append(std::string& out, std::string_view raw);

// Calls `visit(code, value_bytes)` for every subfield of one occurrence, in order: a subfield
// opens at ^, the next byte is its code (the character whose code point is the byte), and its
// value runs to the next ^ or the end. Bytes before the first ^, and a final ^, are ignored.
template <typename Visit>
void for_each_subfield(std::string_view raw, Visit&& visit)
{
    std::size_t at = raw.find('^');
    while (at != std::string_view::npos && at + 1 < raw.size()) {
        const auto code = static_cast<unsigned char>(raw[at + 1]);
        const std::size_t value_start = at + 2;
        const std::size_t next = raw.find('^', value_start);
        const std::size_t value_end = next == std::string_view::npos ? raw.size() : next;
        visit(static_cast<char32_t>(code), raw.substr(value_start, value_end - value_start));
        at = next;
    }
}

// A subfield value's bytes without their trailing # bytes.
std::string_view without_trailing_hashes(std::string_view value);
// A subfield value as text (trailing # removed, then decoded), appended to `out`.
void append_subfield_value(std::string& out, std::string_view value);
// Appends a subfield value to a "; "-joined text, leaving out a value that decodes empty.
void append_joined_value(std::string& out, std::string_view value);

// The subfields of one occurrence: codes in order of first appearance, each with its decoded
// values in order, empty ones included. A code is the character whose code point is the byte.
using Subfields = std::vector<std::pair<char32_t, std::vector<std::string>>>;
Subfields subfields_of(std::string_view raw);

// The non-empty values of subfield `code` over all occurrences of `tag` (for tests; the
// rows use the joined form below).
std::vector<std::string> subfield_values(const FieldMap& fields, std::string_view tag, char32_t code);

// The same values joined by "; ".
std::string joined_subfield_values(const FieldMap& fields, std::string_view tag, char32_t code);

}  // namespace ledvora

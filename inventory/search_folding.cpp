#include "inventory/search_folding.hpp"

#include "base/unicode.hpp"
#include "base/utf8.hpp"

#include <array>

namespace ledvora {

namespace {

// The Latin spelling of the Serbian Cyrillic letters U+0400..U+045F, lower-case and without
// diacritics; empty where the letter is not Serbian (those are reduced like any other).
constexpr std::array<std::string_view, 0x60> CYRILLIC = [] {
    std::array<std::string_view, 0x60> table{};
    constexpr std::array<std::pair<char32_t, std::string_view>, 30> letters = {{
        {U'а', "a"},  {U'б', "b"}, {U'в', "v"}, {U'г', "g"}, {U'д', "d"},  {U'ђ', "dj"}, {U'е', "e"}, {U'ж', "z"},
        {U'з', "z"},  {U'и', "i"}, {U'ј', "j"}, {U'к', "k"}, {U'л', "l"},  {U'љ', "lj"}, {U'м', "m"}, {U'н', "n"},
        {U'њ', "nj"}, {U'о', "o"}, {U'п', "p"}, {U'р', "r"}, {U'с', "s"},  {U'т', "t"},  {U'ћ', "c"}, {U'у', "u"},
        {U'ф', "f"},  {U'х', "h"}, {U'ц', "c"}, {U'ч', "c"}, {U'џ', "dz"}, {U'ш', "s"},
    }};
    for (const auto& [lower, latin] : letters) {
        table[lower - 0x400] = latin;
        // The capitals stand 0x20 below а..я and 0x50 below ѐ..џ.
        table[lower - 0x400 - (lower >= U'ѐ' ? 0x50 : 0x20)] = latin;
    }
    return table;
}();

}  // namespace

void append_search_folded(std::string& out, std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            ++pos;
            if (byte < 0x20 || byte == 0x7F) {
                out += ' ';
            } else {
                out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
            }
            continue;
        }
        const char32_t c = next_code_point(text, pos);
        if (c >= 0x400 && c < 0x460 && !CYRILLIC[c - 0x400].empty()) {
            out += CYRILLIC[c - 0x400];
        } else if (c == U'đ' || c == U'Đ') {
            // Serbian Latin writes ђ as đ, and without diacritics as "dj".
            out += "dj";
        } else if ((c >= 0x80 && c < 0xA0) || (c >= 0x2028 && c <= 0x2029)) {
            out += ' ';
        } else {
            append_bare_letters(out, c);
        }
    }
}

std::string search_folded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    append_search_folded(out, text);
    return out;
}

}  // namespace ledvora

/*
 * Converts text to and from the _xHHHH_ form used in workbook cells and measures it in UTF-16
 * units. Writing and reading share escape_at as the one test of what counts as a sequence, so the
 * writer protects just those underscores that the decoder would otherwise consume.
 * needs_writer_escapes and escape_for_writer test the same three conditions and must change
 * together, or a text could skip escaping it needs.
 */
#include "exchange/cell_escapes.hpp"

#include "base/utf8.hpp"

#include <cstring>
#include <optional>

namespace ledvora {

namespace {

constexpr std::size_t ESCAPE_LENGTH = 7;  // _xHHHH_

int hex_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The code unit of the _xHHHH_ sequence starting at `pos`, if one starts there.
std::optional<char16_t> escape_at(std::string_view text, std::size_t pos)
{
    // `pos` may equal the length but not exceed it, since the unsigned subtraction would wrap. The
    // "x" must be lower case, while the digits may be in either case.
    if (text.size() - pos < ESCAPE_LENGTH || text[pos] != '_' || text[pos + 1] != 'x' || text[pos + 6] != '_') {
        return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = pos + 2; i < pos + 6; ++i) {
        const int digit = hex_value(text[i]);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<char16_t>(value);
}

// Takes the four hexadecimal digits from the highest down: '_' is 0x5F, which gives 0, 0, 5, F and
// so "_x005F_".
void append_escape(std::string& out, unsigned code)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    out += "_x";
    for (int shift = 12; shift >= 0; shift -= 4) out += hex[(code >> shift) & 0xF];
    out += '_';
}

// U+FFFE and U+FFFF in UTF-8.
bool is_noncharacter_at(std::string_view text, std::size_t pos)
{
    return text.size() - pos >= 3 && static_cast<unsigned char>(text[pos]) == 0xEF &&
           static_cast<unsigned char>(text[pos + 1]) == 0xBF &&
           (static_cast<unsigned char>(text[pos + 2]) == 0xBE || static_cast<unsigned char>(text[pos + 2]) == 0xBF);
}

}  // namespace

std::size_t utf16_length(std::string_view utf8)
{
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        // A lead byte from 0xF0 starts a four-byte character beyond U+FFFF, which UTF-16 writes as
        // a surrogate pair; shorter characters take one unit.
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

bool needs_writer_escapes(std::string_view text)
{
    // Nearly every text holds none of the three bytes an escape can start with, which memchr
    // rules out faster than a loop over the bytes.
    if (!std::memchr(text.data(), '_', text.size()) && !std::memchr(text.data(), '\0', text.size()) &&
        !std::memchr(text.data(), '\xEF', text.size())) {
        return false;
    }
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '\0' || (c == '_' && escape_at(text, pos)) || (c == '\xEF' && is_noncharacter_at(text, pos))) {
            return true;
        }
    }
    return false;
}

std::string escape_for_writer(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '\0') {
            append_escape(out, 0);
        } else if (c == '_' && escape_at(text, pos)) {
            // Escaping the first underscore is enough: "_x0041_" becomes "_x005F_x0041_". The
            // decoder turns the first seven characters into "_" and goes on at "x0041_", which
            // starts no sequence.
            append_escape(out, '_');
        } else if (c == '\xEF' && is_noncharacter_at(text, pos)) {
            append_escape(out, static_cast<unsigned char>(text[pos + 2]) == 0xBE ? 0xFFFEu : 0xFFFFu);
            // Skips two of the three bytes; the loop's own step takes the third.
            pos += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string decode_cell_escapes(std::string_view text)
{
    if (text.find("_x") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto unit = text[pos] == '_' ? escape_at(text, pos) : std::nullopt;
        if (!unit) {
            out += text[pos++];
            continue;
        }
        if (*unit >= 0xD800 && *unit <= 0xDBFF) {
            // The match at `pos` guarantees that the text reaches at least to this offset, as
            // escape_at requires.
            const auto low = escape_at(text, pos + ESCAPE_LENGTH);
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                append_utf8(out, 0x10000 + ((char32_t{*unit} - 0xD800) << 10) + (char32_t{*low} - 0xDC00));
                pos += 2 * ESCAPE_LENGTH;
                continue;
            }
        }
        // Reached by a low surrogate on its own or a high one without its partner. Only this
        // sequence is passed over, so whatever follows is still decoded by itself.
        if (*unit >= 0xD800 && *unit <= 0xDFFF) {
            out.append(text.substr(pos, ESCAPE_LENGTH));  // a lone surrogate has no UTF-8 form
        } else {
            append_utf8(out, *unit);
        }
        pos += ESCAPE_LENGTH;
    }
    return out;
}

}  // namespace ledvora

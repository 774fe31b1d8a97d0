/*
 * Turns inventory numbers into byte strings whose unsigned byte order is the wanted sort order:
 * digit runs compare by value, text runs by case-folded characters. KeyWriter strips the value,
 * cuts it into alternating digit and text runs with classify(), and appends one chunk for each.
 * The single-key functions differ only in collation. sort_keys() lays many keys end to end in one
 * buffer, and key_head() packs the first bytes of a key into an integer that compares the same
 * way.
 */
#include "inventory/inventory_number_key.hpp"

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "isis/field_text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

namespace ledvora {

namespace {

// Digit values and case folding of the ASCII characters, asked of ICU once, so that the
// common all-ASCII numbers need no call per character.
struct AsciiTable {
    std::array<signed char, 128> digit{};   // the decimal value, or -1
    std::array<signed char, 128> folded{};  // the folding when it is one ASCII character, or -1

    AsciiTable()
    {
        std::u32string folding;
        for (int c = 0; c < 128; ++c) {
            digit[c] = static_cast<signed char>(decimal_digit_value(static_cast<char32_t>(c)));
            folding.clear();
            append_folded(folding, std::string_view(std::string(1, static_cast<char>(c))));
            // A character without a one-character ASCII folding gets -1, which sends its whole run
            // to append_folded().
            folded[c] = folding.size() == 1 && folding[0] < 128 ? static_cast<signed char>(folding[0])
                                                                : static_cast<signed char>(-1);
        }
    }
};

const AsciiTable& ascii_table()
{
    // Built on first use, which the language makes thread-safe, and only read afterwards.
    static const AsciiTable table;
    return table;
}

// Small letters suffice, because weight() is given folded text.
constexpr char32_t CYRILLIC_FIRST = 0x430;
constexpr char32_t CYRILLIC_LAST = 0x45F;

// Weights of U+0430..U+045F: the letters of CYR weigh U+0430 plus their place in the
// alphabet, the others their own code point.
constexpr std::array<char32_t, CYRILLIC_LAST - CYRILLIC_FIRST + 1> CYRILLIC_WEIGHTS = [] {
    std::array<char32_t, CYRILLIC_LAST - CYRILLIC_FIRST + 1> weights{};
    for (std::size_t i = 0; i < weights.size(); ++i) weights[i] = CYRILLIC_FIRST + static_cast<char32_t>(i);
    for (std::size_t place = 0; place < CYR.size(); ++place) {
        // This runs during compilation, so reaching the throw stops the build; the check also
        // keeps the index below inside the table.
        if (CYR[place] < CYRILLIC_FIRST || CYR[place] > CYRILLIC_LAST) throw std::logic_error("CYR");
        weights[CYR[place] - CYRILLIC_FIRST] = CYRILLIC_FIRST + static_cast<char32_t>(place);
    }
    return weights;
}();

// These values carry the order. A digit chunk opens with 0x01 and text with 0x02 or more, so
// digits sort before text and also end a text chunk without a terminator. 0xFF is above any UTF-8
// byte, so empty values sort last.
constexpr char DIGIT_CHUNK = 0x01;
constexpr unsigned char TEXT_ESCAPE = 0x02;
constexpr char EMPTY_KEY = '\xFF';
constexpr std::size_t LONG_LENGTH = 0xFF;

// Writes keys (layout in inventory_number_key.hpp); keeps its scratch buffers between keys.
class KeyWriter {
public:
    explicit KeyWriter(Collation collation) : collation_(collation), ascii_(ascii_table()) {}

    // For example, "A2" becomes 61 01 01 20 and "A12" becomes 61 01 02 12, so A2 comes first by
    // its shorter digit length.
    void append(std::string& out, std::string_view value)
    {
        const std::string_view text = strip_white_space(value);
        if (text.empty()) {
            out.push_back(EMPTY_KEY);
            return;
        }
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t start = pos;
            int digit = classify(text, pos);
            if (digit >= 0) {
                digits_.clear();
                do {
                    digits_.push_back(static_cast<char>(digit));
                    // Taken before the next classify() call, which overwrites next_. The character
                    // that ends the run is not consumed; the outer loop classifies it again.
                    pos = next_;
                } while (pos < text.size() && (digit = classify(text, pos)) >= 0);
                append_digit_chunk(out);
            } else {
                bool ascii = true;
                do {
                    const auto byte = static_cast<unsigned char>(text[pos]);
                    ascii = ascii && byte < 0x80 && ascii_.folded[byte] >= 0;
                    // next_ still belongs to the character at pos, since the last classify() call
                    // was for it.
                    pos = next_;
                } while (pos < text.size() && classify(text, pos) < 0);
                append_text_chunk(out, text.substr(start, pos - start), ascii);
            }
        }
    }

private:
    // The digit value of the character at `pos`, or -1; leaves its end in next_.
    int classify(std::string_view text, std::size_t pos)
    {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            next_ = pos + 1;
            return ascii_.digit[byte];
        }
        next_ = pos;
        return decimal_digit_value(next_code_point(text, next_));
    }

    // Writes the count of significant digits, then the digits two to a byte, so a longer number
    // sorts higher before any digit is compared. Leading zeros are dropped: "007" and "7" both
    // give 01 01 70, and "000" gives 01 00.
    void append_digit_chunk(std::string& out) const
    {
        const std::size_t first = std::min(digits_.find_first_not_of('\0'), digits_.size());
        const std::size_t length = digits_.size() - first;
        out.push_back(DIGIT_CHUNK);
        if (length < LONG_LENGTH) {
            out.push_back(static_cast<char>(length));
        } else {
            // From 255 digits on, the marker 0xFF is followed by the length in eight bytes,
            // highest first, so it still sorts by size: 300 digits give FF, six zero bytes, 01 2C.
            out.push_back(static_cast<char>(LONG_LENGTH));
            for (int shift = 56; shift >= 0; shift -= 8) {
                out.push_back(static_cast<char>((static_cast<std::uint64_t>(length) >> shift) & 0xFF));
            }
        }
        for (std::size_t i = first; i < digits_.size(); i += 2) {
            const int high = static_cast<unsigned char>(digits_[i]);
            // An odd last digit is padded with 0, which cannot mislead because only numbers of
            // equal length get this far.
            const int low = i + 1 < digits_.size() ? static_cast<unsigned char>(digits_[i + 1]) : 0;
            out.push_back(static_cast<char>(high << 4 | low));
        }
    }

    void append_text_chunk(std::string& out, std::string_view chunk, bool ascii)
    {
        if (ascii) {
            for (const char c : chunk)
                append_character(out, static_cast<char32_t>(ascii_.folded[static_cast<unsigned char>(c)]));
            return;
        }
        folded_.clear();
        append_folded(folded_, chunk);
        for (const char32_t c : folded_) append_character(out, weight(c));
    }

    char32_t weight(char32_t c) const
    {
        if (collation_ == Collation::serbian_alphabet && c >= CYRILLIC_FIRST && c <= CYRILLIC_LAST) {
            return CYRILLIC_WEIGHTS[c - CYRILLIC_FIRST];
        }
        return c;
    }

    static void append_character(std::string& out, char32_t c)
    {
        // Characters 0 to 2 become 02 01, 02 02 and 02 03, which keeps their order and leaves a
        // leading 0x01 to digit chunks. UTF-8 already sorts by code point.
        if (c <= TEXT_ESCAPE) {
            out.push_back(static_cast<char>(TEXT_ESCAPE));
            out.push_back(static_cast<char>(c + 1));
        } else {
            append_utf8(out, c);
        }
    }

    Collation collation_;
    const AsciiTable& ascii_;
    std::size_t next_ = 0;
    std::string digits_;     // the digit values of the current run
    std::u32string folded_;  // the folded characters of the current text run
};

std::string key_bytes(std::string_view value, Collation collation)
{
    std::string out;
    KeyWriter(collation).append(out, value);
    return out;
}

}  // namespace

InventoryNumberKey inventory_number_key(std::string_view value)
{
    return {key_bytes(value, Collation::code_points)};
}

DisplayKey display_key(std::string_view value)
{
    return {key_bytes(value, Collation::serbian_alphabet)};
}

SortKeys sort_keys(const std::vector<std::string_view>& values, Collation collation)
{
    SortKeys keys;
    KeyWriter writer(collation);
    keys.bytes.reserve(values.size() * 8);
    // Key i runs from offsets[i] to offsets[i + 1], hence the extra entry; "A12" and "7" give
    // offsets 0, 4, 7, and no values give a single 0.
    keys.offsets.resize(values.size() + 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        keys.offsets[i] = keys.bytes.size();
        writer.append(keys.bytes, values[i]);
    }
    keys.offsets[values.size()] = keys.bytes.size();
    return keys;
}

KeyHead key_head(std::string_view key, std::uint32_t index)
{
    KeyHead head;
    for (std::size_t b = 0; b < KEY_HEAD_BYTES; ++b) {
        // Shifts even past the end of the key, so a short key stays aligned to the top with zeros
        // below.
        head.head <<= 8;
        if (b < key.size()) head.head |= static_cast<unsigned char>(key[b]);
    }
    // Tells padding from real zero bytes when heads are equal. The capped value KEY_HEAD_BYTES + 1
    // means the key goes on beyond the head, so equal heads do not settle the order there.
    head.length = static_cast<std::uint32_t>(std::min(key.size(), KEY_HEAD_BYTES + 1));
    head.index = index;
    return head;
}

}  // namespace ledvora

#include "isis/field_text.hpp"

namespace ledvora {

namespace {

constexpr char32_t cyrillic_upper(char32_t lower)
{
    // а..я map 0x20 down; ђ, ј, љ, њ, ћ, џ (U+0450..U+045F) map 0x50 down.
    return lower >= 0x450 ? lower - 0x50 : lower - 0x20;
}

// Windows-1250 for the bytes 128..255; the five bytes it leaves unassigned are never used
// here, since the Cyrillic rule claims them first.
constexpr std::array<char32_t, 128> WINDOWS_1250_HIGH = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr char32_t map_byte(unsigned char b)
{
    for (const auto& [byte, character] : LATIN) {
        if (byte == b) return character;
    }
    if (b >= 129 && b <= 158) return cyrillic_upper(CYR[b - 129]);
    if (b >= 225 && b <= 254) return CYR[b - 225];
    if (b < 128) return b;
    return WINDOWS_1250_HIGH[b - 128];
}

struct Utf8Char {
    char bytes[3];
    unsigned char length;
};

// Every character of the code page lies below U+10000, so three bytes hold it.
constexpr Utf8Char encode(char32_t c)
{
    if (c < 0x80) return {{static_cast<char>(c), 0, 0}, 1};
    if (c < 0x800) {
        return {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}, 2};
    }
    return {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
             static_cast<char>(0x80 | (c & 0x3F))},
            3};
}

constexpr auto make_table()
{
    std::array<Utf8Char, 256> table{};
    for (unsigned b = 0; b < 256; ++b) table[b] = encode(map_byte(static_cast<unsigned char>(b)));
    return table;
}

constexpr std::array<Utf8Char, 256> UTF8_OF_BYTE = make_table();

// The mapping turns exactly these bytes into white-space characters (U+0009..U+000D,
// U+001C..U+0020); every character it gives for a byte of 128 or more is not white space.
// Stripping the bytes therefore equals stripping the decoded text, and is cheaper.
constexpr bool is_white_space_byte(unsigned char b)
{
    return (b >= 9 && b <= 13) || (b >= 28 && b <= 32);
}

std::string_view strip_bytes(std::string_view raw)
{
    std::size_t begin = 0;
    std::size_t end = raw.size();
    while (begin < end && is_white_space_byte(static_cast<unsigned char>(raw[begin]))) ++begin;
    while (end > begin && is_white_space_byte(static_cast<unsigned char>(raw[end - 1]))) --end;
    return raw.substr(begin, end - begin);
}

}  // namespace

std::string_view without_trailing_hashes(std::string_view value)
{
    while (!value.empty() && value.back() == '#') value.remove_suffix(1);
    return value;
}

void append_subfield_value(std::string& out, std::string_view value)
{
    decode_append(out, without_trailing_hashes(value));
}

void append_joined_value(std::string& out, std::string_view value)
{
    const std::size_t mark = out.size();
    if (mark > 0) out += "; ";
    const std::size_t start = out.size();
    append_subfield_value(out, value);
    if (out.size() == start) out.resize(mark);  // empty values are left out
}

char32_t legacy_character(unsigned char byte)
{
    return map_byte(byte);
}

void decode_append(std::string& out, std::string_view raw)
{
    const std::string_view text = strip_bytes(raw);
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        // ASCII runs are copied as they stand.
        const char* run = at;
        while (run < end && static_cast<unsigned char>(*run) < 0x80) ++run;
        out.append(at, static_cast<std::size_t>(run - at));
        at = run;
        while (at < end && static_cast<unsigned char>(*at) >= 0x80) {
            const Utf8Char& mapped = UTF8_OF_BYTE[static_cast<unsigned char>(*at)];
            out.append(mapped.bytes, mapped.length);
            ++at;
        }
    }
}

std::string decode(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size() * 2);
    decode_append(out, raw);
    return out;
}

Subfields subfields_of(std::string_view raw)
{
    Subfields result;
    for_each_subfield(raw, [&](char32_t code, std::string_view value) {
        std::string text;
        append_subfield_value(text, value);
        for (auto& [existing, values] : result) {
            if (existing == code) {
                values.push_back(std::move(text));
                return;
            }
        }
        result.emplace_back(code, std::vector<std::string>{std::move(text)});
    });
    return result;
}

std::vector<std::string> subfield_values(const FieldMap& fields, std::string_view tag, char32_t code)
{
    std::vector<std::string> result;
    for (const std::string& occurrence : fields.get(tag)) {
        for_each_subfield(occurrence, [&](char32_t found, std::string_view value) {
            if (found != code) return;
            std::string text;
            append_subfield_value(text, value);
            if (!text.empty()) result.push_back(std::move(text));
        });
    }
    return result;
}

std::string joined_subfield_values(const FieldMap& fields, std::string_view tag, char32_t code)
{
    // Built in place: this runs for every column of every copy of every record.
    std::string out;
    for (const std::string& occurrence : fields.get(tag)) {
        for_each_subfield(occurrence, [&](char32_t found, std::string_view value) {
            if (found == code) append_joined_value(out, value);
        });
    }
    return out;
}

}  // namespace ledvora

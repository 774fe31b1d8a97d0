/*
 * Answers questions about single characters and whole texts through ICU, taking UTF-8 in and
 * mostly giving UTF-8 back. Case mappings and bare letters of characters below CACHED_BELOW come
 * from a table built on first use, and those above it are asked of ICU each time. Loops over UTF-8
 * rely on next_code_point to move the position forward, and loops over ICU strings step by one or
 * two UTF-16 units.
 */
#include "base/unicode.hpp"

#include "base/utf8.hpp"

#include <array>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/stringoptions.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

namespace ledvora {

bool is_white_space(char32_t c)
{
    // ASCII is settled without ICU. U+001C to U+001F must be named here, because the White_Space
    // property does not include them.
    if (c < 0x80) {
        return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20);
    }
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE) != 0;
}

std::size_t display_width(std::string_view text)
{
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto c = static_cast<UChar32>(next_code_point(text, pos));
        const auto category = static_cast<UCharCategory>(u_charType(c));
        // The position has already moved on, so skipping is enough: "e" followed by U+0301 takes
        // one column.
        if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR) continue;
        const auto east_asian = static_cast<UEastAsianWidth>(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
        width += east_asian == U_EA_WIDE || east_asian == U_EA_FULLWIDTH ? 2 : 1;
    }
    return width;
}

bool is_cased(char32_t c)
{
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASED) != 0;
}

namespace {

void icu_lower(std::string& out, char32_t c)
{
    icu::UnicodeString text(static_cast<UChar32>(c));
    text.toLower(icu::Locale::getRoot()).toUTF8String(out);
}

void icu_title(std::string& out, char32_t c)
{
    // The whole one-character text is one word, and its first character is mapped as it is,
    // without moving to a later cased letter.
    icu::UnicodeString text(static_cast<UChar32>(c));
    // No break iterator is needed, since the whole string is treated as one word.
    text.toTitle(nullptr, icu::Locale::getRoot(), U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT)
        .toUTF8String(out);
}

// ICU's answers for the Latin, Greek and Cyrillic blocks, asked once: names in a catalogue
// are almost all in these, and asking ICU for every character costs more than the rest of
// the row together.
constexpr char32_t CACHED_BELOW = 0x530;

// Indexed by the code point itself, so each array has 0x530 entries, from U+0000 to U+052F.
struct CaseTable {
    std::array<std::string, CACHED_BELOW> lower;
    std::array<std::string, CACHED_BELOW> title;
    std::array<std::string, CACHED_BELOW> bare;
};

void icu_bare_letters(std::string& out, char32_t c)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    icu::UnicodeString folded(static_cast<UChar32>(c));
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    // If the normaliser is missing or fails, the folded character is used undecomposed, so its
    // accents stay.
    icu::UnicodeString decomposed = U_SUCCESS(status) ? nfkd->normalize(folded, status) : folded;
    if (U_FAILURE(status)) decomposed = folded;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 part = decomposed.char32At(i);
        i += U16_LENGTH(part);
        // "Ć" folds to "ć" and decomposes to "c" and U+0301; the mark is dropped here and "c"
        // remains.
        if (u_charType(part) == U_NON_SPACING_MARK) continue;
        append_utf8(out, static_cast<char32_t>(part));
    }
}

const CaseTable& case_table()
{
    // A local static is built once, even when several threads ask first at the same time; the
    // first call pays for the whole table.
    static const CaseTable table = [] {
        CaseTable built;
        for (char32_t c = 0; c < CACHED_BELOW; ++c) {
            icu_lower(built.lower[c], c);
            icu_title(built.title[c], c);
            icu_bare_letters(built.bare[c], c);
        }
        return built;
    }();
    return table;
}

}  // namespace

void append_lower(std::string& out, char32_t c)
{
    if (c < CACHED_BELOW) {
        out += case_table().lower[c];
    } else {
        icu_lower(out, c);
    }
}

void append_title(std::string& out, char32_t c)
{
    if (c < CACHED_BELOW) {
        out += case_table().title[c];
    } else {
        icu_title(out, c);
    }
}

void append_bare_letters(std::string& out, char32_t c)
{
    if (c < CACHED_BELOW) {
        out += case_table().bare[c];
    } else {
        icu_bare_letters(out, c);
    }
}

void append_folded(std::u32string& out, std::string_view text)
{
    icu::UnicodeString units;
    // Decoded one by one, so malformed bytes are treated as in the other functions that use
    // next_code_point.
    for (std::size_t pos = 0; pos < text.size();) units.append(static_cast<UChar32>(next_code_point(text, pos)));
    units.foldCase(U_FOLD_CASE_DEFAULT);
    for (int32_t i = 0; i < units.length();) {
        const UChar32 c = units.char32At(i);
        out.push_back(static_cast<char32_t>(c));
        // A character above U+FFFF takes two units, so a step of one would land in the middle of
        // its pair.
        i += U16_LENGTH(c);
    }
}

// Trims whole characters from both ends and returns a view into `text`, which must therefore
// outlive the result. Text of white space alone leaves `begin` at the end, so the second loop does
// not run and the view is empty.
std::string_view strip_white_space(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!is_white_space(next_code_point(text, next))) break;
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t start = previous_code_point_start(text, end);
        // next_code_point moves its argument, so a copy is passed and `start` stays for the new
        // end.
        std::size_t probe = start;
        if (!is_white_space(next_code_point(text, probe))) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::string lower_case(std::string_view text)
{
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Mapping the whole text lets context count: a sigma that ends a word becomes "ς", while
    // append_lower, seeing one character, gives "σ". The root locale keeps "I" becoming "i"
    // whatever the system's language.
    unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

std::u32string case_folded(std::string_view text)
{
    std::u32string out;
    append_folded(out, text);
    return out;
}

int decimal_digit_value(char32_t c)
{
    const auto code_point = static_cast<UChar32>(c);
    // Digits of other scripts count, so U+0663 gives 3, but a superscript two is not a decimal
    // digit and gives -1.
    if (u_charType(code_point) != U_DECIMAL_DIGIT_NUMBER) return -1;
    return u_charDigitValue(code_point);
}

bool asks_for_direction(char32_t c)
{
    // No right-to-left letter or direction control lies below the Hebrew block, so Latin and
    // Cyrillic text skips the lookup.
    if (c < 0x0590) return false;
    switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_ARABIC_NUMBER:
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_POP_DIRECTIONAL_FORMAT:
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE:
    case U_POP_DIRECTIONAL_ISOLATE: return true;
    default: return false;
    }
}

bool asks_for_emoji(char32_t c)
{
    // Plain digits are not flagged, although they can start a keycap; the U+FE0F or U+20E3 that
    // follows them is.
    if (c < 0x2000) return false;
    if (c == 0xFE0F || c == 0x20E3 || (c >= 0xE0020 && c <= 0xE007F)) return true;
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI_PRESENTATION) != 0 ||
           u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI_MODIFIER_BASE) != 0;
}

}  // namespace ledvora

/*
 * Maps, folds and classifies characters by handing them to ICU, with no state kept between calls.
 * The append functions add to what `out` already holds; append_folded decodes UTF-8 into UTF-16,
 * folds the whole text, then gives it back as code points.
 */
#include "inventory/unicode_case.hpp"

#include "isis/unicode_text.hpp"

#include <unicode/locid.h>
#include <unicode/stringoptions.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

namespace ledvora {

bool is_cased(char32_t c)
{
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASED) != 0;
}

void append_lower(std::string& out, char32_t c)
{
    icu::UnicodeString text(static_cast<UChar32>(c));
    text.toLower(icu::Locale::getRoot()).toUTF8String(out);
}

void append_title(std::string& out, char32_t c)
{
    // The whole one-character text is one word, and its first character is mapped as it is,
    // without moving to a later cased letter.
    icu::UnicodeString text(static_cast<UChar32>(c));
    text.toTitle(nullptr, icu::Locale::getRoot(), U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT)
        .toUTF8String(out);
}

void append_folded(std::u32string& out, std::string_view text)
{
    icu::UnicodeString units;
    for (std::size_t pos = 0; pos < text.size();) units.append(static_cast<UChar32>(next_code_point(text, pos)));
    units.foldCase(U_FOLD_CASE_DEFAULT);
    for (int32_t i = 0; i < units.length();) {
        const UChar32 c = units.char32At(i);
        out.push_back(static_cast<char32_t>(c));
        // A character above U+FFFF takes two UTF-16 units, so the step must skip both.
        i += U16_LENGTH(c);
    }
}

int decimal_digit_value(char32_t c)
{
    const auto code_point = static_cast<UChar32>(c);
    // Superscript ² is not in this category and gives -1; Arabic-Indic ٣ gives 3.
    if (u_charType(code_point) != U_DECIMAL_DIGIT_NUMBER) return -1;
    return u_charDigitValue(code_point);
}

}  // namespace ledvora

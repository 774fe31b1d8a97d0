#pragma once
// Unicode case mappings, case folding and decimal digits, all answered by ICU.
#include <string>
#include <string_view>

namespace ledvora {

// The Unicode property Cased: upper-, lower- and title-case letters and the like.
bool is_cased(char32_t c);

// Full lower-case and title-case mappings of one character on its own (no context, root
// locale), appended as UTF-8. One character may give several (ß gives "Ss" in title case).
void append_lower(std::string& out, char32_t c);
void append_title(std::string& out, char32_t c);

// Full case folding of UTF-8 text, appended as code points. Malformed bytes count as U+FFFD.
void append_folded(std::u32string& out, std::string_view text);

// The value of a decimal digit (general category Nd), or -1 for any other character.
int decimal_digit_value(char32_t c);

}  // namespace ledvora

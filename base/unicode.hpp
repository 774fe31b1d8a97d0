#pragma once
// The Unicode rules the system applies, all answered by ICU: white space, case mappings, case
// folding, decimal digits and what a text's direction and presentation ask of its layout.
#include <string>
#include <string_view>

namespace ledvora {

// The system's white-space rule: every character with the Unicode White_Space property plus
// the four separators U+001C..U+001F.
bool is_white_space(char32_t c);

// `text` without leading and trailing white space.
std::string_view strip_white_space(std::string_view text);

// The Unicode property Cased: upper-, lower- and title-case letters and the like.
bool is_cased(char32_t c);

// Full lower-case and title-case mappings of one character on its own (no context, root
// locale), appended as UTF-8. One character may give several (ß gives "Ss" in title case).
void append_lower(std::string& out, char32_t c);
void append_title(std::string& out, char32_t c);

// The columns a text takes on a terminal: two for each wide or full-width character (East Asian
// Width W or F), none for a combining mark or a zero-width format character, one for any other.
// Malformed bytes count as U+FFFD, one column each.
std::size_t display_width(std::string_view text);

// The full lower-case mapping of a whole text (root locale).
std::string lower_case(std::string_view text);

// Full case folding of UTF-8 text, appended as code points. Malformed bytes count as U+FFFD.
void append_folded(std::u32string& out, std::string_view text);

// The whole text case-folded: two texts that fold alike match without regard to case
// ("STRASSE" and "straße").
std::u32string case_folded(std::string_view text);

// One character reduced to its bare letters, appended as UTF-8: case-folded, compatibility-
// decomposed (a ligature becomes its letters), with its nonspacing marks left out: "Ć" gives
// "c", "ǆ" gives "dz", "ﬁ" gives "fi". A lone mark gives nothing.
void append_bare_letters(std::string& out, char32_t c);

// The value of a decimal digit (general category Nd), or -1 for any other character.
int decimal_digit_value(char32_t c);

// A character that makes its text run right to left, or any of the explicit direction
// formatting characters (embeddings, overrides, isolates and their ends): its line needs the
// bidirectional algorithm.
bool asks_for_direction(char32_t c);

// A character shown as an emoji by default (Emoji_Presentation), one that a skin tone may follow
// (Emoji_Modifier_Base, which pango's layout takes for an emoji on its own), or one that asks for
// an emoji's presentation of what it follows: the variation selector U+FE0F, the keycap's
// U+20E3, a tag.
bool asks_for_emoji(char32_t c);

}  // namespace ledvora

#pragma once
// Small UTF-8 helpers and the system's white-space rule: every character with the Unicode
// White_Space property plus the four separators U+001C..U+001F.
#include <string>
#include <string_view>

namespace ledvora {

bool is_white_space(char32_t c);

// Decodes the code point at `pos` and advances `pos`. Malformed bytes decode as U+FFFD, one
// byte at a time, so scanning never stops or reads past the end.
char32_t next_code_point(std::string_view text, std::size_t& pos);

void append_utf8(std::string& out, char32_t c);

// `text` without leading and trailing white space.
std::string_view strip_white_space(std::string_view text);

}  // namespace ledvora

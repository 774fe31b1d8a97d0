#pragma once
// Walking and building UTF-8 text, one code point at a time.
#include <string>
#include <string_view>

namespace ledvora {

// Decodes the code point at `pos` and advances `pos`. Malformed bytes decode as U+FFFD, one
// byte at a time, so scanning never stops or reads past the end.
char32_t next_code_point(std::string_view text, std::size_t& pos);

void append_utf8(std::string& out, char32_t c);

// The start of the code point that ends just before `end` (end > 0).
std::size_t previous_code_point_start(std::string_view text, std::size_t end);

}  // namespace ledvora

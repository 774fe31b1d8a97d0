#pragma once
#include <cstddef>
#include <string_view>

namespace ledvora {

// The number of bytes at the end of `utf8` that begin a character without finishing it: what
// a writer that converts whole characters keeps back until the rest arrives. Bytes that can
// never become a character are not held back; the converter replaces them.
std::size_t unfinished_utf8_tail(std::string_view utf8);

}  // namespace ledvora

#include "console/utf8_tail.hpp"

namespace ledvora {

std::size_t unfinished_utf8_tail(std::string_view utf8)
{
    // A character is at most four bytes, so only the last three can start an unfinished one.
    for (std::size_t back = 1; back <= 3 && back <= utf8.size(); ++back) {
        const auto byte = static_cast<unsigned char>(utf8[utf8.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        std::size_t length = 1;
        if (byte >= 0xC2 && byte <= 0xDF) length = 2;
        if (byte >= 0xE0 && byte <= 0xEF) length = 3;
        if (byte >= 0xF0 && byte <= 0xF4) length = 4;
        return length > back ? back : 0;
    }
    return 0;
}

}  // namespace ledvora

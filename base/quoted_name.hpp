#pragma once
// A name quoted inside a Serbian sentence: „name“.
#include <string>
#include <string_view>

namespace ledvora {

inline std::string quoted(std::string_view name)
{
    return "„" + std::string(name) + "“";
}

}  // namespace ledvora

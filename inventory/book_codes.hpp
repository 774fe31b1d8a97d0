#pragma once
// The binding and acquisition codes the book maps to words. A value is a code only when it
// equals one exactly (same case, no white space around it); every other value prints as it is.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ledvora {

struct BookCode {
    std::string_view code;
    std::string_view word;
};

inline constexpr std::array<BookCode, 2> BINDING_CODES = {{
    {"t", "тврди"},
    {"m", "меки"},
}};

inline constexpr std::array<BookCode, 3> ACQUISITION_CODES = {{
    {"k", "куповина"},
    {"r", "размена"},
    {"p", "поклон"},
}};

// The word of `value` when it is one of `codes`.
constexpr std::optional<std::string_view> book_code_word(std::span<const BookCode> codes, std::string_view value)
{
    for (const BookCode& entry : codes) {
        if (entry.code == value) return entry.word;
    }
    return std::nullopt;
}

// The binding and acquisition as printed: a code is replaced by its word.
std::string printed_binding(std::string value);
std::string printed_acquisition(std::string value);

}  // namespace ledvora

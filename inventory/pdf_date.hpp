#pragma once
// The date form of the book: DDMMYY and DDMMYYYY become DD.MM.YYYY. when they name a real
// calendar date; anything else prints as the trimmed text.
#include <optional>
#include <string>
#include <string_view>

namespace ledvora {

// An absent value counts as empty text.
std::string format_pdf_date(std::optional<std::string_view> value);

}  // namespace ledvora

#pragma once
// What a caller may choose about a printout, with the defaults and the validation of each
// choice.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ledvora {

// A whole number, or a text that validate_start_page accepts.
using StartPage = std::variant<std::int64_t, std::string>;

struct PrintOptions {
    std::optional<std::string> first;  // absent: the range is open at the start
    std::optional<std::string> last;   // absent: the range is open at the end
    bool show_summary = true;
    StartPage start_page = std::int64_t{1};
    std::string page_margin = "top";       // "top" or "bottom"
    std::string page_position = "center";  // "center" or "right"
};

// The largest start page accepted: far below the integer's limit, so that adding the number
// of pages never wraps around.
inline constexpr std::int64_t MAX_START_PAGE = 999'999'999'999'999'999;

// The start page as a whole number from 1 to MAX_START_PAGE: ASCII digits, white space around
// them stripped, leading zeros allowed; anything else fails with the start-page message.
std::int64_t validate_start_page(const StartPage& value);

// Where the page number stands, once the two placement texts are checked.
struct PageNumberPlace {
    bool bottom = false;  // in the bottom margin, else the top one
    bool right = false;   // flush with the right margin, else centred on the page
};

// Fails unless the margin is exactly "top" or "bottom" and the position exactly "center" or
// "right".
PageNumberPlace validate_page_number_place(std::string_view page_margin, std::string_view page_position);

}  // namespace ledvora

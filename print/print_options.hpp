#pragma once
// What a caller may choose about a printout, with the defaults and the validation of each
// choice.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace ledvora {

// A whole number, or a text that validate_start_page accepts.
using StartPage = std::variant<std::int64_t, std::string>;

// Where the page number stands: in the top or the bottom margin, centred on the page or flush
// with the right margin.
enum class PageMargin { Top, Bottom };
enum class PagePosition { Center, Right };

struct PrintOptions {
    std::optional<std::string> first;  // absent: the range is open at the start
    std::optional<std::string> last;   // absent: the range is open at the end
    bool show_summary = true;
    StartPage start_page = std::int64_t{1};
    PageMargin page_margin = PageMargin::Top;
    PagePosition page_position = PagePosition::Center;
    // The pages around the table: a title page before it, a page to certify the book after it,
    // and the library's name for them; without them the book is the table alone.
    bool title_page = false;
    bool certification_page = false;
    std::string library_name;
};

// The largest start page accepted: far below the integer's limit, so that adding the number
// of pages never wraps around.
inline constexpr std::int64_t MAX_START_PAGE = 999'999'999'999'999'999;

// The start page as a whole number from 1 to MAX_START_PAGE: ASCII digits, white space around
// them stripped, leading zeros allowed; anything else fails with the start-page message.
std::int64_t validate_start_page(const StartPage& value);

// The placement as texts enter it (a command's options): the margin exactly "top" or
// "bottom", the position exactly "center" or "right"; anything else fails with the placement
// message.
std::pair<PageMargin, PagePosition> parse_page_number_place(std::string_view page_margin,
                                                            std::string_view page_position);

// Fails with the placement message unless both values are among the enumerators.
void validate_page_number_place(PageMargin page_margin, PagePosition page_position);

}  // namespace ledvora

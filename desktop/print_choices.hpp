#pragma once
// What the print options dialog holds while it is open, and the checks that turn it into the
// print options of a book. Plain code, no widgets.
#include "print/print_options.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace ledvora {

// One opening of the dialog, with the defaults every opening starts from.
struct PrintChoices {
    bool from_start = true;  // the range is open at the start; `first` is ignored
    bool to_end = true;      // the range is open at the end; `last` is ignored
    std::string first;
    std::string last;
    std::string start_page = "1";
    PageMargin page_margin = PageMargin::Top;
    PagePosition page_position = PagePosition::Center;
    bool print_summary = true;
};

inline constexpr std::string_view NO_PRINTABLE_ROW_MESSAGE = "У изабраном распону нема инвентарисаних књига.";

// Either the print options, or the message of the first check that failed.
struct PrintCheck {
    std::optional<PrintOptions> options;
    std::string error;
};

// The checks in order: the start page, then the range, then whether the range holds at least
// one printable row of `db`. Only those three give an error message; any other failure (a
// working database that cannot be read) is thrown.
PrintCheck check_print_choices(const PrintChoices& choices, const std::filesystem::path& db);

}  // namespace ledvora

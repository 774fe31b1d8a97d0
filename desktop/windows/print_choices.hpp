#pragma once
// What the print options dialog holds while it is open, turned into the print options of a
// book and checked by the book's own checks. Plain code, no widgets.
#include "print/print_checks.hpp"

#include <filesystem>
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

// The choices as print options, checked in the book's order: the start page, then the range,
// then whether the range holds at least one printable row of `db`, the open range included.
// Only those give an error message; any other failure (a working database that cannot be
// read) is thrown.
PrintCheck check_print_choices(const PrintChoices& choices, const std::filesystem::path& db);

}  // namespace ledvora

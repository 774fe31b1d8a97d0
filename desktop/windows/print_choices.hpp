#pragma once
// What the print options dialog holds while it is open, turned into the print options of a
// book and checked by the book's own checks; and the choices that continue the previous book.
// Plain code, no widgets.
#include "desktop/settings/ui_settings.hpp"
#include "print/print_checks.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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
    bool title_page = false;
    bool certification_page = false;
    std::string library_name;
};

// The choices as print options, checked in the book's order: the start page, then the range,
// then whether the range holds at least one printable row of `db`, the open range included.
// Only those give an error message; any other failure (a working database that cannot be
// read) is thrown. The library's name is passed on without the white space around it.
PrintCheck check_print_choices(const PrintChoices& choices, const std::filesystem::path& db);

// The inventory number after `last`, for a number that (white space around it aside) is a
// prefix without digits followed by one run of ASCII digits: the prefix as written and the
// value one higher, its digits as many as before when they start with a zero ("A0099" gives
// "A0100", "99" gives "100"). Nothing for any other number ("12/2020", "II", "").
std::optional<std::string> next_inventory_number(std::string_view last);

// `choices` going on from `previous`: the page after its last page, and the range from the
// number after its last number to the end. Without such a number the first entry is left for
// the librarian: empty, with "почетка" unchecked.
PrintChoices continued_choices(PrintChoices choices, const PrintedBook& previous);

}  // namespace ledvora

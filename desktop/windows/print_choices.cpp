#include "desktop/windows/print_choices.hpp"

#include "base/unicode.hpp"
#include "inventory/inventory_numbers.hpp"

namespace ledvora {

PrintCheck check_print_choices(const PrintChoices& choices, const std::filesystem::path& db)
{
    PrintOptions options;
    if (!choices.from_start) options.first = choices.first;
    if (!choices.to_end) options.last = choices.last;
    options.show_summary = choices.print_summary;
    options.start_page = choices.start_page;
    options.page_margin = choices.page_margin;
    options.page_position = choices.page_position;
    options.title_page = choices.title_page;
    options.certification_page = choices.certification_page;
    options.library_name = strip_white_space(choices.library_name);
    // The librarian confirms the range in the dialog, the open one too.
    return check_print_options(options, db, OpenRange::Confirmed);
}

std::optional<std::string> next_inventory_number(std::string_view last)
{
    const std::optional<SeriesNumber> series = series_number(last);
    if (!series) return std::nullopt;
    return std::string(series->prefix) + next_digits(series->digits);
}

PrintChoices continued_choices(PrintChoices choices, const PrintedBook& previous)
{
    const std::optional<std::string> next = next_inventory_number(previous.last_number);
    choices.from_start = false;
    choices.first = next.value_or("");
    choices.to_end = true;
    // Counted on in its digits, so that even the largest page number has a next one, which the
    // start page's own check then refuses.
    choices.start_page = next_inventory_number(std::to_string(previous.last_page)).value_or("");
    return choices;
}

}  // namespace ledvora

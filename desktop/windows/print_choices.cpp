#include "desktop/windows/print_choices.hpp"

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
    // The librarian confirms the range in the dialog, the open one too.
    return check_print_options(options, db, OpenRange::Confirmed);
}

}  // namespace ledvora

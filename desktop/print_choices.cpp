/*
 * Turns the dialog's raw texts into print options. The texts are validated first, without the
 * database, and only a valid range is looked up there. Options are assigned last, so an early
 * return carries an error alone.
 */
#include "desktop/print_choices.hpp"

#include "inventory/inventory_numbers.hpp"
#include "base/failure.hpp"
#include "print/row_selection.hpp"

namespace ledvora {

PrintCheck check_print_choices(const PrintChoices& choices, const std::filesystem::path& db)
{
    PrintCheck check;
    PrintOptions options;
    try {
        options.start_page = validate_start_page(choices.start_page);
        // An open end goes in as nullopt, so leftover text in its field cannot fail the check.
        std::tie(options.first, options.last) = validate_inventory_range(
            choices.from_start ? std::nullopt : std::optional<std::string>(choices.first),
            choices.to_end ? std::nullopt : std::optional<std::string>(choices.last));
    } catch (const Failure& failure) {
        check.error = failure.what();
        return check;
    }
    // Outside the try, so a Failure thrown while reading the database reaches the caller.
    if (!has_selected_pdf_rows(db, options.first, options.last)) {
        check.error = NO_PRINTABLE_ROW_MESSAGE;
        return check;
    }
    options.show_summary = choices.print_summary;
    options.page_margin = choices.page_margin;
    options.page_position = choices.page_position;
    check.options = std::move(options);
    return check;
}

}  // namespace ledvora

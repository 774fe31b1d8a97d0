/*
 * Runs the checks on a copy of the caller's choices and hands back either that copy, normalised on
 * the way, or the text of the refusal. The overload that reads the database starts with the one
 * that does not, and stops there on a refusal. passed() turns a refusal back into an exception.
 */
#include "print/print_checks.hpp"

#include "base/failure.hpp"
#include "inventory/inventory_numbers.hpp"
#include "print/row_selection.hpp"

#include <tuple>
#include <utility>

namespace ledvora {

PrintCheck check_print_options(const PrintOptions& chosen)
{
    PrintOptions options = chosen;
    try {
        validate_page_number_place(options.page_margin, options.page_position);
        options.start_page = validate_start_page(options.start_page);
        std::tie(options.first, options.last) = validate_inventory_range(options.first, options.last);
    } catch (const Failure& refusal) {
        // Only a Failure becomes a refusal; an exception of another type passes through.
        return {std::nullopt, refusal.what()};
    }
    return {std::move(options), {}};
}

PrintCheck check_print_options(const PrintOptions& chosen, const std::filesystem::path& db, OpenRange open_range)
{
    PrintCheck check = check_print_options(chosen);
    if (!check.options) return check;
    const PrintOptions& options = *check.options;
    if (!options.first && !options.last && open_range == OpenRange::Default) return check;
    if (!has_selected_pdf_rows(db, options.first, options.last))
        return {std::nullopt, std::string(NO_PRINTABLE_ROW_MESSAGE)};
    return check;
}

PrintOptions passed(PrintCheck check)
{
    // A PrintCheck without options is a refusal, so the dereference below always finds a value.
    if (!check.options) throw Failure(check.error);
    return std::move(*check.options);
}

}  // namespace ledvora

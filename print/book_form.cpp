/*
 * Prepares the texts the book prints from its data: the converted cells of a row and the lines of
 * the summary.
 */
#include "print/book_form.hpp"

#include "base/unicode.hpp"
#include "inventory/pdf_date.hpp"

namespace ledvora::print {

// Works on its own copy of the row and replaces three cells in place; the other cells pass through
// unchanged.
PrintRow printed_cells(PrintRow row)
{
    row[PRINT_DATUM] = format_pdf_date(std::string_view(row[PRINT_DATUM]));
    row[PRINT_POVEZ] = printed_binding(std::move(row[PRINT_POVEZ]));
    row[PRINT_NABAVKA] = printed_acquisition(std::move(row[PRINT_NABAVKA]));
    return row;
}

std::array<std::string, 3> summary_lines(std::optional<std::int64_t> record_count,
                                         const std::optional<std::string>& first,
                                         const std::optional<std::string>& last, std::size_t included)
{
    const std::string count = record_count ? std::to_string(*record_count) : std::string("непознат");
    // An open end is put into words: a first bound of 100 and no last one read "од 100 до краја".
    const std::string from = first ? std::string(strip_white_space(*first)) : std::string("почетка");
    const std::string to = last ? std::string(strip_white_space(*last)) : std::string("краја");
    return {
        "Укупан број записа: " + count,
        "Одабрани опсег инвентарних бројева од " + from + " до " + to + ".",
        "Укупно инвентарисаних јединица библиотечке грађе (књига): " + std::to_string(included),
    };
}

}  // namespace ledvora::print

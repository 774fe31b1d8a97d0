/*
 * Registers the subcommands that write the inventory book and list its rows. Both use one argument
 * structure and turn each range option into an optional bound, so an absent bound and an empty one
 * stay distinct up to the print code. The book's page settings arrive as text and are handled when
 * its callback runs; the row listing uses only the database path, the two bounds and its own
 * switch.
 */
#include "commands.hpp"

#include "base/file_io.hpp"
#include "output.hpp"
#include "print/pdf_book.hpp"
#include "print/print_row.hpp"
#include "print/row_selection.hpp"

#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace ledvora::devtool {

namespace {

// The initial values stand for options not given. They are written as a user would type them, so
// defaults and given values take the same path through the callback.
struct PdfArguments {
    std::string db;
    std::string target;
    std::string first;
    std::string last;
    bool no_summary = false;
    // Stays text: the callback copies it into the print options without checking here that it is a
    // number.
    std::string start_page = "1";
    std::string page_margin = "top";
    std::string page_position = "center";
};

// A range bound as given: absent when the option is missing, its text unchanged otherwise, an
// empty one included, so that the validation sees it.
std::optional<std::string> bound(const CLI::Option* option, const std::string& value)
{
    if (option->count() == 0) return std::nullopt;
    return value;
}

}  // namespace

void add_print_commands(CLI::App& app)
{
    auto* pdf_command = app.add_subcommand("pdf", "write the PDF inventory book of a working database");
    auto arguments = std::make_shared<PdfArguments>();
    pdf_command->add_option("DB", arguments->db)->required();
    pdf_command->add_option("OUT", arguments->target)->required();
    auto* first = pdf_command->add_option("--first", arguments->first, "lowest inventory number printed");
    auto* last = pdf_command->add_option("--last", arguments->last, "highest inventory number printed");
    pdf_command->add_flag("--no-summary", arguments->no_summary, "leave out the closing summary");
    pdf_command->add_option("--start-page", arguments->start_page, "number of the first page");
    pdf_command->add_option("--page-margin", arguments->page_margin, "top or bottom");
    pdf_command->add_option("--page-position", arguments->page_position, "center or right");
    // The option pointers belong to the app, which is still alive while it runs its callbacks; the
    // argument strings live on through the captured shared pointer.
    pdf_command->callback([arguments, first, last] {
        PrintOptions options;
        options.first = bound(first, arguments->first);
        options.last = bound(last, arguments->last);
        options.show_summary = !arguments->no_summary;
        options.start_page = arguments->start_page;
        // Margin and position are parsed together before pdf is called, so if parsing throws, the
        // target file has not been touched.
        std::tie(options.page_margin, options.page_position) = parse_page_number_place(arguments->page_margin,
                                                                                       arguments->page_position);
        pdf(path_from_utf8(arguments->db), path_from_utf8(arguments->target), options);
    });

    auto* rows_command =
        app.add_subcommand("pdf-rows",
                           "the print rows of a working database, one JSON array a line; with a bound or --selected, "
                           "only the rows the book prints");
    auto rows_arguments = std::make_shared<PdfArguments>();
    auto selected = std::make_shared<bool>(false);
    rows_command->add_option("DB", rows_arguments->db)->required();
    auto* rows_first = rows_command->add_option("--first", rows_arguments->first, "lowest inventory number");
    auto* rows_last = rows_command->add_option("--last", rows_arguments->last, "highest inventory number");
    rows_command->add_flag("--selected", *selected, "the rows the book prints, with an open range");
    rows_command->callback([rows_arguments, rows_first, rows_last, selected] {
        const auto db = path_from_utf8(rows_arguments->db);
        const auto from = bound(rows_first, rows_arguments->first);
        const auto to = bound(rows_last, rows_arguments->last);
        // One of the three is enough to choose the selected rows. An explicit empty --first counts
        // too, because it gives a bound that holds an empty text; --selected alone passes two
        // absent bounds, which is the open range.
        const std::vector<PrintRow> rows = *selected || from || to ? selected_pdf_rows(db, from, to) : pdf_rows(db);
        for (const PrintRow& row : rows) print_texts(std::vector<std::string>(row.begin(), row.end()));
    });
}

}  // namespace ledvora::devtool

/*
 * Turns the print options into one settings object, gathers the fonts, the chosen rows and, when
 * wanted, the summary lines, and then has write_book print them. Printing goes to the temporary
 * path of a ReplacingFile, and the commit after it ends the work. A failure while the settings,
 * fonts or rows are gathered therefore comes before the output file is opened.
 */
#include "print/pdf_book.hpp"

#include "base/broken_pipe.hpp"
#include "base/failure_context.hpp"
#include "base/replacing_file.hpp"
#include "base/same_file.hpp"
#include "db/working_database.hpp"
#include "print/book_fonts.hpp"
#include "print/book_form.hpp"
#include "print/book_writer.hpp"
#include "print/printing_date.hpp"
#include "print/row_selection.hpp"
#include "resources/resource_dir.hpp"

namespace ledvora {

BookWritten pdf(const std::filesystem::path& db, const std::filesystem::path& target, const PrintOptions& options,
                const ProgressCallback& progress)
{
    // Comes first, since a target that is the database itself would have the book written over its
    // own source.
    check_not_same_file("PDF фајл", target, "радна база", db);
    print::BookSettings settings;
    validate_page_number_place(options.page_margin, options.page_position);
    settings.page_margin = options.page_margin;
    settings.page_position = options.page_position;
    settings.start_page = validate_start_page(options.start_page);
    settings.frame.title_page = options.title_page;
    settings.frame.certification_page = options.certification_page;
    settings.frame.library_name = options.library_name;
    settings.frame.printed_on = print::printing_date(std::chrono::system_clock::now());
    const print::BookFonts fonts = print::load_book_fonts(resource_dir());
    PrintRowSource rows = selected_pdf_source(db, options.first, options.last);
    if (options.show_summary) {
        // rows.count has to be read here, while `rows` is still whole: write_book takes it over by
        // move further down.
        settings.summary = print::summary_lines(bibliographic_record_count(db), options.first, options.last,
                                                rows.count);
    }
    BookWritten written;
    in_context("уписати PDF фајл", target, [&] {
        // A pipe or a device (standard output) gets the book as it is written.
        ReplacingFile file(target, ".tmp", StreamTarget::WrittenInto);
        const BrokenPipeFails broken_pipe_fails;
        print::BookPrinted printed = print::write_book(fonts, std::move(rows), settings, file.temporary(), progress);
        // The last moment a stop leaves the earlier book as it was.
        if (progress) progress({printed.pages, 1.0, true});
        // Reached only when neither write_book nor the progress call has thrown.
        file.commit();
        // With start page 5 and 3 pages printed, the last page is 5 + 3 - 1 = 7.
        written.last_page = settings.start_page + printed.pages - 1;
        written.last_number = std::move(printed.last_number);
    });
    return written;
}

}  // namespace ledvora

/*
 * Carries out a parsed request in two phases. First the texts become paths and print options and
 * are checked, while nothing has been written; then the import fills the working database, from
 * which the findings, the workbook and the book are each made in turn. A failure in either phase
 * is an exception that ends in the one catch block.
 */
#include "cli/conversion.hpp"

#include "base/failure_text.hpp"
#include "base/file_io.hpp"
#include "cli/progress_line.hpp"
#include "operations/distinct_files.hpp"
#include "operations/xrf_lookup.hpp"
#include "print/print_checks.hpp"

#include <ostream>
#include <tuple>

namespace ledvora {

namespace {

// An empty text gives no path, and run_conversion then skips that output's step.
std::optional<std::filesystem::path> output_path(const std::string& value)
{
    return value.empty() ? std::nullopt : std::optional<std::filesystem::path>(path_from_utf8(value));
}

// The print options checked by the book's checks that need no rows, so that a bad value fails
// before the import has replaced the working database.
PrintOptions checked_print_options(const PrintOptionTexts& texts)
{
    PrintOptions options;
    // The place comes first among the checks; its texts become the enumerations here.
    std::tie(options.page_margin, options.page_position) = parse_page_number_place(texts.page_margin,
                                                                                   texts.page_position);
    options.start_page = texts.start_page;
    options.first = texts.first;
    options.last = texts.last;
    options.show_summary = !texts.no_summary;
    options.title_page = texts.title_page;
    options.certification_page = texts.certification;
    options.library_name = texts.library;
    return passed(check_print_options(options));
}

}  // namespace

int run_conversion(const ConversionRequest& request, const Operations& operations, std::ostream& out, std::ostream& err,
                   const TerminalWriter& terminal)
{
    try {
        // An empty value, as from "--db=", also falls back to the default name in the current
        // directory.
        const std::filesystem::path db = path_from_utf8(request.db.empty() ? std::string("inventarna.sqlite")
                                                                           : request.db);
        const std::filesystem::path source = path_from_utf8(request.source);
        const SourceKind kind = source_kind_or_iso(source);
        std::optional<std::filesystem::path> xrf;
        // For any other kind of source a given XRF path is dropped without a message. For an MST
        // source even an empty one is kept, since the option was given.
        if (kind == SourceKind::Mst && request.xrf) xrf = path_from_utf8(*request.xrf);
        const std::optional<std::filesystem::path> xlsx = output_path(request.xlsx);
        const std::optional<std::filesystem::path> pdf = output_path(request.pdf);
        const std::optional<std::filesystem::path> check = output_path(request.check);

        RunFiles files;
        files.source = source;
        if (kind == SourceKind::Mst) files.xrf = xrf_to_check(operations, source, xrf);
        files.db = db;
        files.db_written = true;
        if (xlsx) files.outputs.push_back({"Excel фајл", *xlsx});
        if (pdf) files.outputs.push_back({"PDF фајл", *pdf});
        if (check) files.outputs.push_back({"Excel фајл провере", *check});
        // This must stay ahead of import_source, which writes the database: two roles sharing one
        // file have to be found before that.
        check_distinct_files(files);
        const PrintOptions print_options = checked_print_options(request.print);

        // Cleared when it goes out of scope, before a failure is reported.
        ProgressLine progress(terminal);
        const std::int64_t count =
            import_source(operations, kind, source, db, xrf,
                          progress.step(kind == SourceKind::Excel ? "Прочитано редова" : "Прочитано записа"));
        // The progress line is cleared before the count is printed, so the two do not mix when
        // both streams show on one terminal.
        progress.clear();
        out << "Записи: " << count << '\n' << std::flush;
        if (check) {
            // A finding is a warning, not a failure: the run goes on and ends with success.
            const std::vector<Finding> findings = operations.check(db, progress.step("Проверено редова"));
            progress.clear();
            // The findings workbook is written even when there are no findings; only the warning
            // line below depends on them.
            operations.findings_workbook(findings, *check, progress.step("Уписано налаза провере"));
            progress.clear();
            if (!findings.empty()) out << "Упозорења: " << findings.size() << '\n' << std::flush;
        }
        if (xlsx) {
            operations.excel(db, *xlsx, progress.step("Уписано редова у Excel фајл"));
            progress.clear();
        }
        if (pdf) {
            operations.pdf(db, *pdf, print_options, progress.step("Сложено страница PDF књиге"));
            progress.clear();
        }
        return 0;
    } catch (...) {
        // Outputs finished by earlier steps are not removed here, so a failing book leaves the
        // database and the workbook in place.
        err << failure_text(std::current_exception()) << '\n' << std::flush;
        return 1;
    }
}

}  // namespace ledvora

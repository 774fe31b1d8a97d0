/*
 * Fills the Operations table that the command line works through, with one lambda per command that
 * forwards its paths, options and progress callback to the import, export or print code. The
 * lambdas capture nothing, so the table holds no state beyond the gui action the caller hands in.
 * Both the ISO and the MST import run inside naming_source, which is given the source path.
 */
#include "cli/command_line.hpp"

#include "base/source_context.hpp"
#include "db/working_database.hpp"
#include "exchange/workbook_export.hpp"
#include "exchange/workbook_import.hpp"
#include "print/pdf_book.hpp"
#include "print/print_checks.hpp"

namespace ledvora {

Operations program_operations(std::function<int()> gui)
{
    Operations operations;
    operations.import_iso = [](const std::filesystem::path& source, const std::filesystem::path& db,
                               const ProgressCallback& progress) {
        return naming_source(source, [&] { return import_iso(source, db, progress); });
    };
    operations.import_mst = [](const std::filesystem::path& source, const std::filesystem::path& db,
                               const std::optional<std::filesystem::path>& xrf, const ProgressCallback& progress) {
        return naming_source(source, [&] { return import_mst(source, db, xrf, progress); });
    };
    // Takes no progress callback and runs without naming_source, so a failure leaves here just as
    // import_excel raised it.
    operations.import_excel = [](const std::filesystem::path& source, const std::filesystem::path& db) {
        return import_excel(source, db);
    };
    operations.excel = [](const std::filesystem::path& db, const std::filesystem::path& target,
                          const ProgressCallback& progress) { excel(db, target, progress); };
    // The options are checked against this database before pdf is entered, because a call's
    // arguments are evaluated first.
    operations.pdf = [](const std::filesystem::path& db, const std::filesystem::path& target,
                        const PrintOptions& options, const ProgressCallback& progress) {
        // Without a bound the range is the default one: an empty catalogue still gets its book.
        pdf(db, target, passed(check_print_options(options, db, OpenRange::Default)), progress);
    };
    operations.gui = std::move(gui);
    return operations;
}

}  // namespace ledvora

#include "cli/command_line.hpp"

#include "db/working_database.hpp"
#include "exchange/workbook_export.hpp"
#include "exchange/workbook_import.hpp"
#include "base/failure.hpp"
#include "print/pdf_book.hpp"
#include "print/row_selection.hpp"

namespace ledvora {

Operations program_operations()
{
    Operations operations;
    operations.import_iso = [](const std::filesystem::path& source, const std::filesystem::path& db,
                               const ProgressCallback& progress) { return import_iso(source, db, progress); };
    operations.import_mst = [](const std::filesystem::path& source, const std::filesystem::path& db,
                               const std::optional<std::filesystem::path>& xrf, const ProgressCallback& progress) {
        return import_mst(source, db, xrf, progress);
    };
    operations.import_excel = [](const std::filesystem::path& source, const std::filesystem::path& db) {
        return import_excel(source, db);
    };
    operations.excel = [](const std::filesystem::path& db, const std::filesystem::path& target,
                          const ProgressCallback& progress) { excel(db, target, progress); };
    operations.pdf = [](const std::filesystem::path& db, const std::filesystem::path& target,
                        const PrintOptions& options, const ProgressCallback& progress) {
        // A chosen range that holds no book is refused as the print dialog refuses it, rather
        // than printed as an empty book.
        if ((options.first || options.last) && !has_selected_pdf_rows(db, options.first, options.last)) {
            throw Failure("У изабраном распону нема инвентарисаних књига.");
        }
        pdf(db, target, options, progress);
    };
    // The window lives in the desktop library, which only the ledvora executable links; it puts
    // its own gui here. Anything else that runs the command line has no window.
    operations.gui = []() -> int {
        throw Failure("Овај програм нема прозор; наведите ISO или MST фајл за конверзију.");
    };
    return operations;
}

}  // namespace ledvora

#include "desktop/desktop_operations.hpp"

#include "base/source_context.hpp"
#include "db/working_database.hpp"
#include "desktop/working_database.hpp"
#include "exchange/workbook_export.hpp"
#include "exchange/workbook_import.hpp"
#include "isis/find_xrf.hpp"
#include "print/pdf_book.hpp"

namespace ledvora {

DesktopOperations desktop_operations()
{
    DesktopOperations operations;
    // The window shows its own busy state, so the core's progress reports are not asked for.
    // A reader's sentence that names no file gets the source before it.
    operations.import_iso = [](const std::filesystem::path& source, const std::filesystem::path& db) {
        return naming_source(source, [&] { return import_iso(source, db); });
    };
    operations.import_mst = [](const std::filesystem::path& source, const std::filesystem::path& db,
                               const std::optional<std::filesystem::path>& xrf) {
        return naming_source(source, [&] { return import_mst(source, db, xrf); });
    };
    operations.import_excel = import_excel;
    operations.rows = rows;
    operations.find_xrf = find_xrf;
    operations.excel = [](const std::filesystem::path& db, const std::filesystem::path& target) { excel(db, target); };
    operations.pdf = [](const std::filesystem::path& db, const std::filesystem::path& target,
                        const PrintOptions& options) { pdf(db, target, options); };
    operations.app_data_dir = [] { return app_data_dir(); };
    return operations;
}

}  // namespace ledvora

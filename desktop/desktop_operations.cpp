#include "desktop/desktop_operations.hpp"

#include "base/source_context.hpp"
#include "db/working_database.hpp"
#include "desktop/file_opening.hpp"
#include "desktop/settings/app_data_folder.hpp"
#include "exchange/workbook_export.hpp"
#include "exchange/workbook_import.hpp"
#include "isis/find_xrf.hpp"
#include "print/pdf_book.hpp"

namespace ledvora {

DesktopOperations desktop_operations()
{
    DesktopOperations operations;
    // A reader's sentence that names no file gets the source before it.
    operations.import_iso = [](const auto& source, const auto& db, const auto& progress) {
        return naming_source(source, [&] { return import_iso(source, db, progress); });
    };
    operations.import_mst = [](const auto& source, const auto& db, const auto& xrf, const auto& progress) {
        return naming_source(source, [&] { return import_mst(source, db, xrf, progress); });
    };
    operations.import_excel = [](const auto& source, const auto& db, const auto& progress) {
        return import_excel(source, db, progress);
    };
    operations.rows = displayed_rows;
    operations.record = stored_record;
    operations.find_xrf = find_xrf;
    operations.excel = [](const auto& db, const auto& target, const auto& progress) { excel(db, target, progress); };
    operations.pdf = [](const auto& db, const auto& target, const auto& options, const auto& progress) {
        pdf(db, target, options, progress);
    };
    operations.app_data_dir = [] { return app_data_dir(); };
    operations.open_file = open_with_system;
    operations.show_in_folder = ledvora::show_in_folder;
    return operations;
}

}  // namespace ledvora

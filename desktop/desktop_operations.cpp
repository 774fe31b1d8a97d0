#include "desktop/desktop_operations.hpp"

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
    operations.import_iso = import_iso;
    operations.import_mst = import_mst;
    operations.import_excel = import_excel;
    operations.rows = rows;
    operations.find_xrf = find_xrf;
    operations.excel = excel;
    operations.pdf = pdf;
    operations.app_data_dir = [] { return app_data_dir(); };
    return operations;
}

}  // namespace ledvora

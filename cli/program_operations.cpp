#include "cli/command_line.hpp"

#include "db/working_database.hpp"
#include "exchange/workbook_export.hpp"
#include "base/failure.hpp"
#include "print/pdf_book.hpp"

namespace ledvora {

Operations program_operations()
{
    Operations operations;
    operations.import_iso = import_iso;
    operations.import_mst = import_mst;
    operations.excel = excel;
    operations.pdf = [](const std::filesystem::path& db, const std::filesystem::path& target) { pdf(db, target); };
    operations.gui = []() -> int {
        throw Failure("Прозор програма још није доступан у овој верзији; наведите ISO или MST фајл за конверзију.");
    };
    return operations;
}

}  // namespace ledvora

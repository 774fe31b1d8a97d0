#include "cli/command_line.hpp"

#include "db/working_database.hpp"
#include "exchange/workbook_export.hpp"
#include "exchange/workbook_import.hpp"
#include "base/failure.hpp"
#include "print/pdf_book.hpp"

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
        pdf(db, target, options, progress);
    };
    operations.gui = []() -> int {
        throw Failure("Прозор програма још није доступан у овој верзији; наведите ISO или MST фајл за конверзију.");
    };
    return operations;
}

}  // namespace ledvora

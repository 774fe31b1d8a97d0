#include "cli/command_line.hpp"

#include "db/working_database.hpp"
#include "exchange/workbook_export.hpp"
#include "isis/failure.hpp"
#include "print/pdf_book.hpp"

namespace ledvora {

namespace {

[[noreturn]] void not_yet_available(const char* what)
{
    throw Failure(std::string(what) + " још није доступно у овој верзији програма.");
}

}  // namespace

Operations program_operations()
{
    Operations operations;
    operations.import_iso = import_iso;
    operations.import_mst = import_mst;
    operations.excel = excel;
    operations.pdf = [](const std::filesystem::path& db, const std::filesystem::path& target) { pdf(db, target); };
    operations.gui = []() -> int { not_yet_available("Прозор програма"); };
    return operations;
}

}  // namespace ledvora

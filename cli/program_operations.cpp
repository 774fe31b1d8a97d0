#include "cli/command_line.hpp"

#include "db/working_database.hpp"
#include "exchange/workbook_export.hpp"
#include "isis/failure.hpp"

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
    operations.pdf = [](const std::filesystem::path&, const std::filesystem::path&) {
        not_yet_available("Израда PDF инвентарне књиге");
    };
    operations.gui = []() -> int { not_yet_available("Прозор програма"); };
    return operations;
}

}  // namespace ledvora

#include "commands.hpp"

#include "exchange/workbook_export.hpp"
#include "exchange/workbook_import.hpp"
#include "base/file_io.hpp"

#include <iostream>
#include <memory>

namespace ledvora::devtool {

void add_exchange_commands(CLI::App& app)
{
    auto* write = app.add_subcommand("excel", "write the correction workbook of a working database");
    auto write_paths = std::make_shared<std::pair<std::string, std::string>>();
    write->add_option("DB", write_paths->first)->required();
    write->add_option("OUT", write_paths->second)->required();
    write->callback([write_paths] { excel(path_from_utf8(write_paths->first), path_from_utf8(write_paths->second)); });

    auto* load = app.add_subcommand("import-excel", "load a correction workbook into a working database; prints the row count");
    auto load_paths = std::make_shared<std::pair<std::string, std::string>>();
    load->add_option("SRC", load_paths->first)->required();
    load->add_option("DB", load_paths->second)->required();
    load->callback([load_paths] {
        std::cout << import_excel(path_from_utf8(load_paths->first), path_from_utf8(load_paths->second)) << '\n';
    });
}

}  // namespace ledvora::devtool

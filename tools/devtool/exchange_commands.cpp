/*
 * Moves a working database out to Excel workbooks and back, and runs the register check on it.
 * Each callback reads a pair of strings filled by the parser, first and second standing for
 * whatever that subcommand bound to them, so their meaning changes from one subcommand to the
 * next. The check prints its findings and can write the same list as a workbook.
 */
#include "commands.hpp"
#include "output.hpp"

#include "base/file_io.hpp"
#include "base/same_file.hpp"
#include "db/working_database.hpp"
#include "exchange/findings_workbook.hpp"
#include "exchange/workbook_export.hpp"
#include "exchange/workbook_import.hpp"
#include "inventory/register_check.hpp"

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

    auto* load = app.add_subcommand("import-excel",
                                    "load a correction workbook into a working database; prints the row count");
    // Here first is the workbook and second the database, the reverse of the excel subcommand.
    auto load_paths = std::make_shared<std::pair<std::string, std::string>>();
    load->add_option("SRC", load_paths->first)->required();
    load->add_option("DB", load_paths->second)->required();
    load->callback([load_paths] {
        std::cout << import_excel(path_from_utf8(load_paths->first), path_from_utf8(load_paths->second)) << '\n';
    });

    auto* check = app.add_subcommand(
        "check", "the register check of a working database: one JSON array a finding (kind, number, record, title, "
                 "detail); --xlsx also writes them as a workbook");
    auto check_paths = std::make_shared<std::pair<std::string, std::string>>();
    check->add_option("DB", check_paths->first)->required();
    CLI::Option* xlsx = check->add_option("--xlsx", check_paths->second);
    check->callback([check_paths, xlsx] {
        const std::filesystem::path db = path_from_utf8(check_paths->first);
        std::optional<std::filesystem::path> target;
        // The target is compared with the database before any row is read, so a failure here comes
        // with nothing printed and no workbook started.
        if (xlsx->count() > 0) {
            target = path_from_utf8(check_paths->second);
            check_not_same_file("Excel фајл", *target, "радна база", db);
        }
        // Rows and record ids come from one export call and go to the check together, so both
        // describe the same reading of the database.
        const ExportedRows exported = export_rows_with_records(db);
        const std::vector<Finding> findings = register_check(exported.rows, exported.record_ids);
        for (const Finding& finding : findings) {
            print_texts({std::string(finding_kind_name(finding.kind)), finding.number,
                         std::to_string(finding.record_id), finding.title, finding.detail});
        }
        // Printing comes first, so the findings are already out if writing the workbook fails.
        // With no findings nothing is printed, but a requested workbook is still written.
        if (target) write_findings_workbook(*target, findings);
    });
}

}  // namespace ledvora::devtool

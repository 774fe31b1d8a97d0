/*
 * Ties each working-database subcommand to a call of the database code and prints what comes back.
 * Registration only describes the options and binds them to strings on the heap; the parser fills
 * those strings, and the chosen subcommand's callback then turns them into paths and does the
 * work. The two imports are spelled out, while the read commands share one helper because they
 * differ only in what they do with the database path.
 */
#include "commands.hpp"
#include "output.hpp"

#include "db/working_database.hpp"
#include "base/file_io.hpp"

#include <iostream>
#include <memory>

namespace ledvora::devtool {

namespace {

struct Paths {
    std::string source;
    std::string db;
    std::string xrf;
};

}  // namespace

void add_database_commands(CLI::App& app)
{
    auto* iso = app.add_subcommand("import-iso", "import an ISO 2709 file into a working database; prints the count");
    // The callback runs after this function has returned, so it holds the shared pointer by value;
    // options bound to a local Paths would be filled through a dangling reference.
    auto iso_paths = std::make_shared<Paths>();
    iso->add_option("SRC", iso_paths->source)->required();
    iso->add_option("DB", iso_paths->db)->required();
    iso->callback(
        [iso_paths] { print_count(import_iso(path_from_utf8(iso_paths->source), path_from_utf8(iso_paths->db))); });

    auto* mst = app.add_subcommand("import-mst", "import an MST file into a working database; prints the count");
    auto mst_paths = std::make_shared<Paths>();
    mst->add_option("SRC", mst_paths->source)->required();
    mst->add_option("DB", mst_paths->db)->required();
    CLI::Option* xrf_option = mst->add_option("--xrf", mst_paths->xrf);
    mst->callback([mst_paths, xrf_option] {
        std::optional<std::filesystem::path> xrf;
        // The option's count, not its string, tells whether --xrf was given: without it the
        // importer gets an empty optional, while an explicit empty value is still passed on.
        if (xrf_option->count() > 0) xrf = path_from_utf8(mst_paths->xrf);
        print_count(import_mst(path_from_utf8(mst_paths->source), path_from_utf8(mst_paths->db), xrf));
    });

    // Capturing app by reference holds because this closure is called only inside this function;
    // the callbacks it registers keep their own copies of db and read.
    const auto add_read = [&app](const char* name, const char* description, auto read) {
        auto* command = app.add_subcommand(name, description);
        auto db = std::make_shared<std::string>();
        command->add_option("DB", *db)->required();
        command->callback([db, read] { read(path_from_utf8(*db)); });
    };
    add_read("rows", "the stored rows in inventory-number order, one JSON array a line",
             [](const std::filesystem::path& db) {
                 for (const InventoryRow& row : rows(db)) print_row(row);
             });
    add_read("export-rows", "the rows expanded to one inventory number each, one JSON array a line",
             [](const std::filesystem::path& db) {
                 for (const InventoryRow& row : export_rows(db)) print_row(row);
             });
    add_read("first-rows", "the first rows in inventory-number order, as a window reads a kept catalogue first",
             [](const std::filesystem::path& db) {
                 const DisplayedRows first = first_displayed_rows(db, KEPT_FIRST_ROWS);
                 for (std::size_t i = 0; i < first.rows.size(); ++i) print_row(first.rows.row(i));
             });
    add_read("count", "the number of bibliographic records, or null",
             [](const std::filesystem::path& db) { print_count(bibliographic_record_count(db)); });
}

}  // namespace ledvora::devtool

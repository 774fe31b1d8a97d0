// What the window does with the register check of a large catalogue (362,000 records give
// about 500,000 rows): the check itself, which runs as a job, and the steps that run on the main
// thread once it is done: the findings of a bounded range counted before a book, the findings
// shown in their window's table, a sort by each of its headings, and the search for a finding's
// line in the main table (its last finding, the worst case). Runs offscreen; medians of the runs.
// Usage: findings_window_bench [RECORDS] [RUNS]   (default 362000 records, 5 runs)
#include "bench_support.hpp"
#include "db/working_database.hpp"
#include "desktop/book_findings.hpp"
#include "desktop/check_flow.hpp"
#include "desktop/table/inventory_table_model.hpp"
#include "desktop/windows/findings_table_model.hpp"
#include "operations/operations.hpp"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv)
{
    using namespace ledvora;
    const long records = argc > 1 ? std::atol(argv[1]) : 362000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    if (records < 1 || runs < 1) {
        std::fprintf(stderr, "usage: findings_window_bench [RECORDS] [RUNS]\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const auto dir = std::filesystem::temp_directory_path() / "ledvora-findings-window-bench";
    std::filesystem::create_directories(dir);
    const auto iso = dir / "catalogue.iso";
    const auto db = dir / "work.sqlite";
    bench::generated_working_database(iso, db, records);
    InventoryTableModel table;
    DisplayedRows displayed = displayed_rows(db);
    table.hold(std::move(displayed.rows), std::move(displayed.record_ids));
    table.show_held(table.held_count());
    const Operations operations = core_operations();

    std::vector<double> check, in_range, shown, sorts, search;
    std::vector<Finding> findings;
    std::size_t within = 0;
    for (int run = 0; run < runs; ++run) {
        check.push_back(bench::seconds_of([&] { findings = operations.check(db, {}); }));
        in_range.push_back(bench::seconds_of([&] { within = findings_in_range(findings, "1000", "200000").size(); }));
        FindingsTableModel model;
        shown.push_back(bench::seconds_of([&] { model.set_findings(findings); }));
        sorts.push_back(bench::seconds_of([&] {
            for (int column = 0; column < model.columnCount(); ++column) model.sort(column, Qt::DescendingOrder);
        }));
        search.push_back(bench::seconds_of([&] {
            if (!shown_position_of(table, findings.back()))
                std::fprintf(stderr, "the last finding's line is missing\n");
        }));
    }
    std::printf("%ld records, %zu lines, %zu findings (%zu in 1000..200000), %d runs (medians)\n", records,
                table.line_count(), findings.size(), within, runs);
    std::printf("check (the job): %.3f s\n", bench::median(check));
    std::printf("main thread: range count %.4f s, window's table %.4f s, five sorts %.3f s, last line found %.4f s\n",
                bench::median(in_range), bench::median(shown), bench::median(sorts), bench::median(search));
    std::filesystem::remove_all(dir);
    return 0;
}

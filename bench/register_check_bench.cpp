// The register check against reading the rows it checks: export_rows of a generated catalogue
// (362,000 records give about 500,000 rows), then register_check over those rows with their
// record ids, each run timing both; medians and the median of the per-run ratios.
// Usage: register_check_bench [RECORDS] [RUNS]   (default 362000 records, 5 runs)
#include "bench_support.hpp"
#include "db/working_database.hpp"
#include "inventory/register_check.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Builds a working database from a generated catalogue, then in each run reads its rows without
// record ids, reads them again with ids and checks that second set. The check gets rows already in
// memory, so its time includes no reading. The findings of the last run are counted by kind for
// the report.
int main(int argc, char** argv)
{
    using namespace ledvora;
    const long records = argc > 1 ? std::atol(argv[1]) : 362000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    // Text that is not a number becomes 0 and ends here too, before any file is made.
    if (records < 1 || runs < 1) {
        std::fprintf(stderr, "usage: register_check_bench [RECORDS] [RUNS]\n");
        return 2;
    }
    const auto dir = std::filesystem::temp_directory_path() / "ledvora-register-check-bench";
    std::filesystem::create_directories(dir);
    const auto iso = dir / "catalogue.iso";
    const auto db = dir / "work.sqlite";
    bench::generated_working_database(iso, db, records);

    std::vector<double> read_times, read_with_ids_times, check_times, ratios;
    std::size_t rows = 0;
    std::vector<Finding> findings;
    for (int run = 0; run < runs; ++run) {
        // Only the count is kept; the rows are freed within the timed call.
        read_times.push_back(bench::seconds_of([&] { rows = export_rows(db).size(); }));
        ExportedRows exported;
        read_with_ids_times.push_back(bench::seconds_of([&] { exported = export_rows_with_records(db); }));
        check_times.push_back(
            bench::seconds_of([&] { findings = register_check(exported.rows, exported.record_ids); }));
        // The divisor is the plain export, not the reading with ids.
        ratios.push_back(check_times.back() / read_times.back());
    }

    // The braces set every counter to 0. A finding's kind is used as the index, so the names must
    // stand in the order of the kinds' values.
    std::array<std::size_t, FINDING_KIND_NAMES.size()> per_kind{};
    for (const Finding& finding : findings) ++per_kind[static_cast<std::size_t>(finding.kind)];
    std::printf("%ld records, %zu rows, %zu findings, %d runs (medians)\n", records, rows, findings.size(), runs);
    for (std::size_t k = 0; k < per_kind.size(); ++k) {
        std::printf("  %s: %zu\n", std::string(FINDING_KIND_NAMES[k]).c_str(), per_kind[k]);
    }
    std::printf("export_rows: %.3f s, export_rows_with_records: %.3f s, register_check: %.3f s\n",
                bench::median(read_times), bench::median(read_with_ids_times), bench::median(check_times));
    // The minimum and maximum need at least one ratio, which the check of runs at the start
    // ensures.
    std::printf("register_check / export_rows, median of the runs' ratios: %.3f (min %.3f, max %.3f)\n",
                bench::median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::filesystem::remove_all(dir);
}

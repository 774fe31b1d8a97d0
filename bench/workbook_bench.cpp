// Time and peak memory of the correction workbook's export and import, against a bare loop
// that writes the same cells with libxlsxwriter (same options) from rows already in memory.
// Usage: workbook_bench [ROWS] [RUNS] [OPENPYXL_SCRIPT]
// With bench/openpyxl_read.py as OPENPYXL_SCRIPT, every run also times openpyxl's read-only load
// of the exported workbook (Debian's python3-openpyxl, run by /usr/bin/python3), the reference
// for the import.
// The working database is a generated catalogue with about ROWS exported rows (default 150000);
// each import goes into a new database file, as the desktop's always does.
#include "bench_support.hpp"
#include "db/working_database.hpp"
#include "exchange/workbook_export.hpp"
#include "exchange/workbook_import.hpp"
#include "exchange/workbook_layout.hpp"
#include "exchange/workbook_writer.hpp"
#include "generator/catalogue_writers.hpp"

#include <xlsxwriter.h>

#include <malloc.h>

#include <cstdio>
#include <ctime>
#include <time.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

namespace {

using namespace ledvora;

// The generator gives about 1.38 rows per record.
constexpr double ROWS_PER_RECORD = 1.38;

std::size_t status_kilobytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::stoul(line.substr(std::string(key).size()));
    }
    return 0;
}

// Processor seconds of `step` (this process, all threads).
template <typename Step>
double cpu_seconds_of(Step&& step)
{
    const std::clock_t start = std::clock();
    step();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// Processor seconds of `step` on the calling thread alone.
template <typename Step>
double thread_cpu_seconds_of(Step&& step)
{
    const auto now = [] {
        timespec at{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &at);
        return static_cast<double>(at.tv_sec) + static_cast<double>(at.tv_nsec) / 1e9;
    };
    const double start = now();
    step();
    return now() - start;
}

// Runs `step` and returns how far the resident set rose above where it stood before.
template <typename Step>
double peak_megabytes_of(Step&& step)
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak to the current size
    const std::size_t before = status_kilobytes("VmRSS:");
    step();
    return static_cast<double>(status_kilobytes("VmHWM:") - before) / 1024.0;
}

double rows_megabytes(const std::vector<InventoryRow>& rows)
{
    std::size_t bytes = rows.capacity() * sizeof(InventoryRow);
    for (const InventoryRow& row : rows) {
        for (const std::string& value : row) {
            if (value.capacity() > 15) bytes += value.capacity() + 1;  // past the in-place buffer
        }
    }
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The seconds, by the clock and of processor time, that the openpyxl script reports for
// loading `workbook` and reading every cell.
std::pair<double, double> openpyxl_seconds(const std::string& script, const std::filesystem::path& workbook)
{
    const std::string command = "/usr/bin/python3 '" + script + "' '" + workbook.string() + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) std::abort();
    double seconds = 0;
    double processor = 0;
    const int read = std::fscanf(pipe, "%lf %lf", &seconds, &processor);
    while (std::fgetc(pipe) != EOF) {
    }  // the rest of its line, so that it never writes into a closed pipe
    if (pclose(pipe) != 0 || read != 2) {
        std::fprintf(stderr, "the openpyxl script failed: %s\n", command.c_str());
        std::exit(1);
    }
    return {seconds, processor};
}

void bare_loop(const std::vector<InventoryRow>& rows, std::int64_t count, const std::filesystem::path& target)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(target.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, std::string(SHEET_NAME).c_str());
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    format_set_font_color(header, HEADER_FONT_COLOR);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bg_color(header, HEADER_FILL_COLOR);
    for (std::size_t c = 0; c < COLUMN_COUNT; ++c) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), std::string(LABELS[c]).c_str(), header);
    }
    worksheet_write_string(sheet, 0, COLUMN_COUNT, ("MFN=" + std::to_string(count)).c_str(), header);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < COLUMN_COUNT; ++c) {
            worksheet_write_string(sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), rows[r][c].c_str(),
                                   nullptr);
        }
    }
    worksheet_freeze_panes(sheet, 1, 2);
    worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(rows.size()), COLUMN_COUNT - 1);
    for (std::size_t c = 0; c < COLUMN_WIDTHS.size(); ++c) {
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), COLUMN_WIDTHS[c], nullptr);
    }
    if (workbook_close(workbook) != LXW_NO_ERROR) std::abort();
}

}  // namespace

int main(int argc, char** argv)
{
    const long wanted_rows = argc > 1 ? std::atol(argv[1]) : 150000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::string openpyxl_script = argc > 3 ? argv[3] : "";
    const auto dir = std::filesystem::temp_directory_path() / "ledvora-workbook-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto iso = dir / "catalogue.iso";
    const auto db = dir / "source.sqlite";
    {
        generator::IsoWriter writer(iso);
        generator::CatalogueState catalogue(11);
        const auto records = static_cast<long>(static_cast<double>(wanted_rows) / ROWS_PER_RECORD);
        for (long i = 0; i < records; ++i) writer.write(generator::next_record(catalogue));
        writer.close();
    }
    import_iso(iso, db);
    const std::int64_t count = bibliographic_record_count(db).value_or(0);
    double row_megabytes = 0;
    std::size_t row_count = 0;
    {
        const std::vector<InventoryRow> rows = export_rows(db);
        row_megabytes = rows_megabytes(rows);
        row_count = rows.size();
    }

    const auto bare_target = dir / "bare.xlsx";
    const auto target = dir / "export.xlsx";
    const auto written_target = dir / "written.xlsx";
    const auto loaded = dir / "loaded.sqlite";
    std::vector<double> bare_times, export_times, import_times, export_ratios, import_ratios;
    std::vector<double> bare_cpu, export_cpu, import_cpu, read_times, openpyxl_times, openpyxl_ratios;
    std::vector<double> export_cpu_ratios, openpyxl_cpu_ratios, write_ratios, export_thread_ratios;
    for (int run = 0; run < runs; ++run) {
        std::vector<InventoryRow> rows;
        // The part of the export that reads and orders the rows, which the bare loop is spared.
        read_times.push_back(bench::seconds_of([&] { rows = export_rows(db); }));
        const double bare = bench::seconds_of([&] { bare_loop(rows, count, bare_target); });
        const double exported = bench::seconds_of([&] { excel(db, target); });
        // The writing alone, from the same rows in memory as the bare loop: what the workbook's
        // checks and escapes cost on top of the library.
        const double written = bench::seconds_of([&] { write_workbook(rows, count, written_target); });
        write_ratios.push_back(written / bare);
        // The desktop always loads a workbook into a new file.
        std::filesystem::remove(loaded);
        const double imported = bench::seconds_of([&] { import_excel(target, loaded); });
        // Processor time, which other programs on a busy machine disturb far less than the clock.
        bare_cpu.push_back(cpu_seconds_of([&] { bare_loop(rows, count, bare_target); }));
        export_cpu.push_back(cpu_seconds_of([&] { excel(db, target); }));
        export_cpu_ratios.push_back(export_cpu.back() / bare_cpu.back());
        // The export reads its rows on a second thread: on two cores that nobody else uses, its
        // time is about that of the calling thread alone.
        const double bare_thread = thread_cpu_seconds_of([&] { bare_loop(rows, count, bare_target); });
        export_thread_ratios.push_back(thread_cpu_seconds_of([&] { excel(db, target); }) / bare_thread);
        std::filesystem::remove(loaded);
        import_cpu.push_back(cpu_seconds_of([&] { import_excel(target, loaded); }));
        if (!openpyxl_script.empty()) {
            const auto [seconds, processor] = openpyxl_seconds(openpyxl_script, target);
            openpyxl_times.push_back(seconds);
            openpyxl_ratios.push_back(seconds / imported);
            openpyxl_cpu_ratios.push_back(processor / import_cpu.back());
        }
        bare_times.push_back(bare);
        export_times.push_back(exported);
        import_times.push_back(imported);
        export_ratios.push_back(exported / bare);
        import_ratios.push_back(imported / exported);
    }
    const double export_peak = peak_megabytes_of([&] { excel(db, target); });
    double bare_peak = 0;
    {
        // The rows are in memory before the peak is taken: what rises is the library's own.
        const std::vector<InventoryRow> rows = export_rows(db);
        bare_peak = peak_megabytes_of([&] { bare_loop(rows, count, bare_target); });
    }
    std::filesystem::remove(loaded);
    const double import_peak = peak_megabytes_of([&] { import_excel(target, loaded); });

    std::printf("rows %zu (records %lld), rows' own size %.1f MB, workbook %.1f MB\n", row_count,
                static_cast<long long>(count), row_megabytes,
                static_cast<double>(std::filesystem::file_size(target)) / 1e6);
    std::printf("medians over %d runs: bare loop %.3f s, excel %.3f s, import_excel %.3f s\n", runs,
                bench::median(bare_times), bench::median(export_times), bench::median(import_times));
    std::printf("of the export, reading and ordering the rows (export_rows), median: %.3f s\n",
                bench::median(read_times));
    std::printf("write_workbook alone from the rows in memory / bare loop, median ratio: %.2f\n",
                bench::median(write_ratios));
    std::printf("median ratios: excel / bare loop %.2f, import_excel / excel %.2f\n", bench::median(export_ratios),
                bench::median(import_ratios));
    std::printf("processor time of the calling thread alone, median ratio excel / bare loop %.2f\n",
                bench::median(export_thread_ratios));
    if (!openpyxl_times.empty()) {
        std::printf("openpyxl read-only load, median: %.3f s; median ratio openpyxl / import_excel %.2f, of processor "
                    "time %.2f\n",
                    bench::median(openpyxl_times), bench::median(openpyxl_ratios), bench::median(openpyxl_cpu_ratios));
    }
    std::printf("processor time, medians: bare loop %.3f s, excel %.3f s, import_excel %.3f s; median ratio excel / "
                "bare loop %.2f\n",
                bench::median(bare_cpu), bench::median(export_cpu), bench::median(import_cpu),
                bench::median(export_cpu_ratios));
    std::printf("peak memory above the start: excel %.1f MB (the bare loop's own %.1f, the rows' %.1f), import_excel "
                "%.1f MB\n",
                export_peak, bare_peak, row_megabytes, import_peak);
    std::filesystem::remove_all(dir);
}

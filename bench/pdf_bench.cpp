// The PDF book of a generated catalogue: the whole `pdf` call (rows read from the working
// database, laid out, written) for books of given numbers of print rows, with the time of each
// size, the processor time of all threads against it (above 1 when both halves of the book,
// rows laid out and pages drawn, run at once), the ratio of the last size to the first, the
// file's size and the peak memory of the book alone (the generated database's import left out).
// The catalogue's texts are as long as real catalogues' unless --short-texts asks for the
// generator's short ones. The cores are those the process may run on (taskset chooses them).
// Usage: pdf_bench [ROWS ...] [--runs N] [--short-texts]   (default: 10000 100000, 3 runs)
#include "base/processor_count.hpp"
#include "bench_support.hpp"
#include "db/working_database.hpp"
#include "generator/catalogue_generator.hpp"
#include "inventory/inventory_numbers.hpp"
#include "inventory/inventory_row.hpp"
#include "print/pdf_book.hpp"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ledvora;

// A working database of generated records, stopped once it holds `rows` inventory numbers.
void generate_database(const std::filesystem::path& db, std::size_t rows, generator::TextLengths lengths)
{
    generator::CatalogueState catalogue(11, lengths);
    std::size_t numbers = 0;
    std::int64_t id = 0;
    import_records(
        [&]() -> std::optional<SourceRecord> {
            if (numbers >= rows) return std::nullopt;
            SourceRecord record = generator::next_source_record(catalogue, ++id);
            if (is_monographic_record(record.fields)) {
                for (const InventoryRow& row : expand_copies(record.fields)) {
                    for (const std::string& number : split_inventory_numbers(row[BROJ])) numbers += !number.empty();
                }
            }
            return record;
        },
        db, "ISO");
}

// A line of /proc/self/status in megabytes ("VmHWM:", "VmRSS:").
double status_megabytes(std::string_view key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return static_cast<double>(std::stoul(line.substr(key.size()))) / 1024.0;
    }
    return 0;
}

// Forgets the peak so far (the database's generation), down to the present size.
void reset_peak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::size_t> sizes;
    int runs = 3;
    generator::TextLengths lengths = generator::TextLengths::Real;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--short-texts") == 0) {
            lengths = generator::TextLengths::Short;
        } else {
            sizes.push_back(static_cast<std::size_t>(std::atol(argv[i])));
        }
    }
    if (sizes.empty()) sizes = {10000, 100000};
    std::printf("cores %zu, %s texts\n", usable_processor_count(),
                lengths == generator::TextLengths::Real ? "real-length" : "short");

    const auto dir = std::filesystem::temp_directory_path();
    // Named for the process, so that two benchmarks at once do not share files.
    const std::string name = "ledvora-pdf-bench-" + std::to_string(getpid());
    const auto db = dir / (name + ".sqlite");
    const auto target = dir / (name + ".pdf");
    std::vector<double> medians;
    for (const std::size_t size : sizes) {
        std::filesystem::remove(db);
        generate_database(db, size, lengths);
        reset_peak();
        std::vector<double> times;
        std::vector<double> processor;
        for (int run = 0; run < runs; ++run) {
            const std::clock_t start = std::clock();
            times.push_back(bench::seconds_of([&] { pdf(db, target); }));
            processor.push_back(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
        }
        medians.push_back(bench::median(times));
        std::printf("rows %zu: median %.3f s over %d runs (min %.3f, max %.3f; %.3f s per 100,000 rows), processor "
                    "%.3f s (%.2f of the time), file %.1f MB, peak memory of the book %.0f MB\n",
                    size, medians.back(), runs, *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()), medians.back() * 1e5 / static_cast<double>(size),
                    bench::median(processor), bench::median(processor) / medians.back(),
                    static_cast<double>(std::filesystem::file_size(target)) / 1e6, status_megabytes("VmHWM:"));
        std::fflush(stdout);
    }
    if (medians.size() > 1) std::printf("time ratio last/first: %.2f\n", medians.back() / medians.front());
    std::filesystem::remove(db);
    std::filesystem::remove(target);
}

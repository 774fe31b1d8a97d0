// The PDF book of a generated catalogue: the whole `pdf` call (rows read from the working
// database, laid out, written) for books of given numbers of print rows, with the time of each
// size, the ratio of the last to the first, the file's size and the peak memory.
// Usage: pdf_bench [ROWS ...] [--runs N]   (default: 10000 100000, 3 runs)
#include "bench_support.hpp"
#include "db/working_database.hpp"
#include "generator/catalogue_generator.hpp"
#include "inventory/inventory_numbers.hpp"
#include "inventory/inventory_row.hpp"
#include "print/pdf_book.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ledvora;

// A working database of generated records, stopped once it holds `rows` inventory numbers.
void generate_database(const std::filesystem::path& db, std::size_t rows)
{
    generator::CatalogueState catalogue(11);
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

double peak_megabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::size_t> sizes;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else {
            sizes.push_back(static_cast<std::size_t>(std::atol(argv[i])));
        }
    }
    if (sizes.empty()) sizes = {10000, 100000};

    const auto dir = std::filesystem::temp_directory_path();
    const auto db = dir / "ledvora-pdf-bench.sqlite";
    const auto target = dir / "ledvora-pdf-bench.pdf";
    std::vector<double> medians;
    for (const std::size_t size : sizes) {
        std::filesystem::remove(db);
        generate_database(db, size);
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) times.push_back(bench::seconds_of([&] { pdf(db, target); }));
        medians.push_back(bench::median(times));
        std::printf("rows %zu: median %.3f s over %d runs (min %.3f, max %.3f), file %.1f MB, peak memory so far %.0f MB\n",
                    size, medians.back(), runs, *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()),
                    static_cast<double>(std::filesystem::file_size(target)) / 1e6, peak_megabytes());
        std::fflush(stdout);
    }
    if (medians.size() > 1) std::printf("time ratio last/first: %.2f\n", medians.back() / medians.front());
    std::filesystem::remove(db);
    std::filesystem::remove(target);
}

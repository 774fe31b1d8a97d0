// Time and peak memory of writing the PDF book from print rows in memory, generated from a
// synthetic catalogue, so that the cost of the layout and the writer is seen apart from the
// database.
// Usage: pdf_bench [ROWS ...] [--runs N]; the ratio of the last size's time to the first's
// is printed when more than one size is given.
#include "bench_support.hpp"
#include "generator/catalogue_generator.hpp"
#include "inventory/inventory_row.hpp"
#include "print/book_fonts.hpp"
#include "print/book_form.hpp"
#include "print/book_writer.hpp"
#include "resources/resource_dir.hpp"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace ledvora;

std::vector<PrintRow> generated_rows(std::size_t count)
{
    std::vector<PrintRow> rows;
    generator::CatalogueState catalogue(11);
    while (rows.size() < count) {
        const generator::GeneratedRecord record = generator::next_record(catalogue);
        FieldMap fields;
        for (const auto& [tag, bytes] : record.fields) {
            char name[8];
            std::snprintf(name, sizeof name, "%03u", static_cast<unsigned>(tag));
            fields.append(name, bytes);
        }
        if (!is_monographic_record(fields)) continue;
        for (InventoryRow& row : expand_copies(fields)) {
            if (row[BROJ].empty() || rows.size() == count) continue;
            rows.push_back(print_row(std::move(row)));
        }
    }
    return rows;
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

    const auto target = std::filesystem::temp_directory_path() / "ledvora-pdf-bench.pdf";
    std::vector<double> medians;
    for (const std::size_t size : sizes) {
        const std::vector<PrintRow> rows = generated_rows(size);
        BookSettings settings;
        settings.summary = summary_lines(size, std::nullopt, std::nullopt, rows.size());
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            times.push_back(bench::seconds_of([&] {
                const BookFonts fonts = load_book_fonts(resource_dir());
                write_book(fonts, rows, settings, target);
            }));
        }
        medians.push_back(bench::median(times));
        std::printf("rows %zu: median %.3f s over %d runs (min %.3f, max %.3f), file %.1f MB, peak memory so far %.0f MB\n",
                    rows.size(), medians.back(), runs, *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()),
                    static_cast<double>(std::filesystem::file_size(target)) / 1e6, peak_megabytes());
    }
    if (medians.size() > 1) std::printf("time ratio last/first: %.2f\n", medians.back() / medians.front());
    std::filesystem::remove(target);
}

// The print dialog's check that a range holds a printable row, on a working database made
// beforehand (for example 500,000 rows):
//   build/bin/ledvora-devtool generate --records 330000 --seed 7 --iso /tmp/big.iso
//   build/bin/ledvora-devtool import-iso /tmp/big.iso /tmp/big.sqlite
// For a range holding only the lowest number, only the highest number, and no number, it times
// the quick search (has_selected_pdf_rows) and the full selection (selected_pdf_rows, which
// reads, expands and orders every row), with the medians and their ratio in one run.
// Usage: printable_row_bench DB [--runs N]   (default 5 runs)
#include "bench_support.hpp"
#include "db/working_database.hpp"
#include "inventory/inventory_numbers.hpp"
#include "inventory/inventory_row.hpp"
#include "base/file_io.hpp"
#include "print/row_selection.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace ledvora;
    std::optional<std::filesystem::path> db;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else {
            db = path_from_utf8(argv[i]);
        }
    }
    if (!db || runs < 1) {
        std::fprintf(stderr, "usage: printable_row_bench DB [--runs N]\n");
        return 2;
    }

    std::size_t stored = 0;
    std::size_t numbered = 0;
    std::string lowest;
    std::string highest;
    for (const InventoryRow& row : stored_rows(*db)) {
        ++stored;
        for (const std::string& number : split_inventory_numbers(row[BROJ])) {
            if (number.empty()) continue;
            ++numbered;
            if (lowest.empty() || inventory_number_less(number, lowest)) lowest = number;
            if (highest.empty() || inventory_number_less(highest, number)) highest = number;
        }
    }
    std::printf("%s: %zu stored rows, %zu inventory numbers, lowest %s, highest %s\n", path_to_utf8(*db).c_str(),
                stored, numbered, lowest.c_str(), highest.c_str());

    struct Range {
        const char* name;
        std::string first, last;
    };
    // A number followed by letters sorts after it, so the last range lies above every number.
    const Range ranges[] = {
        {"at the start", lowest, lowest},
        {"at the end", highest, highest},
        {"no row", highest + "a", highest + "b"},
    };
    for (const Range& range : ranges) {
        std::vector<double> quick;
        std::vector<double> full;
        bool found = false;
        bool selected = false;
        // The quick runs first: the full selection's gigabyte of rows, freed, would otherwise
        // be paid for by the next quick run.
        for (int run = 0; run < runs; ++run) {
            quick.push_back(bench::seconds_of([&] { found = has_selected_pdf_rows(*db, range.first, range.last); }));
        }
        for (int run = 0; run < runs; ++run) {
            full.push_back(
                bench::seconds_of([&] { selected = !selected_pdf_rows(*db, range.first, range.last).empty(); }));
        }
        const double quick_median = bench::median(quick);
        const double full_median = bench::median(full);
        std::printf("%-12s found %-3s quick median %.4f s (min %.4f, max %.4f), full selection median %.3f s "
                    "(min %.3f, max %.3f), agree: %s, ratio %.1f, %d runs\n",
                    range.name, found ? "yes" : "no", quick_median, *std::min_element(quick.begin(), quick.end()),
                    *std::max_element(quick.begin(), quick.end()), full_median,
                    *std::min_element(full.begin(), full.end()), *std::max_element(full.begin(), full.end()),
                    found == selected ? "yes" : "NO", full_median / quick_median, runs);
        std::fflush(stdout);
    }
}

// Throughput of the ISO 2709 reader over a large generated export.
// Usage: iso_reader_bench [RECORDS] [RUNS]
#include "bench_support.hpp"
#include "generator/catalogue_writers.hpp"
#include "isis/iso_reader.hpp"

#include <cstdlib>
#include <filesystem>

// Writes the generated records to one temporary file, then reads it from start to end in each run
// with a new reader and counts what it yields. The median time gives both rates. Generation stays
// outside the timing, while opening the reader is part of it.
int main(int argc, char** argv)
{
    using namespace ledvora;
    const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const auto path = std::filesystem::temp_directory_path() / "ledvora-iso-reader-bench.iso";
    {
        generator::IsoWriter writer(path);
        generator::CatalogueState catalogue(7);
        for (long i = 0; i < records; ++i) writer.write(generator::next_record(catalogue));
        // Closed before the size is taken and the first reader opens the file.
        writer.close();
    }
    const double megabytes = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::vector<double> times;
    long produced = 0;
    for (int run = 0; run < runs; ++run) {
        times.push_back(bench::seconds_of([&] {
            IsoReader reader(path);
            // Reset in each run, so the count printed is one pass and not the sum.
            produced = 0;
            while (reader.next()) ++produced;
        }));
    }
    std::filesystem::remove(path);
    const double seconds = bench::median(times);
    std::printf("records %ld, file %.1f MB, median %.3f s over %d runs: %.1f MB/s, %.0f records/s\n", produced,
                megabytes, seconds, runs, megabytes / seconds, static_cast<double>(produced) / seconds);
}

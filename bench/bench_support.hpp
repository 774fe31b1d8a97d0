#pragma once
// Timing helpers for the benchmark programs: run a step several times, quote the median; and the
// generated catalogue they measure.
#include "db/working_database.hpp"
#include "generator/catalogue_writers.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ledvora::bench {

template <typename Step>
double seconds_of(Step&& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Seconds of the command line's import of `source` into `db`, as a whole process: the program
// beside the running benchmark.
inline double command_line_import_seconds(const std::filesystem::path& source, const std::filesystem::path& db)
{
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path() / "ledvora";
    std::string command = "'";
    command.append(program.string()).append("' --db '").append(db.string()).append("' '");
    command.append(source.string()).append("' >/dev/null");
    return seconds_of([&] {
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "the command line's import failed\n");
    });
}

// A generated catalogue of `records` records (seed 7) written to `iso`, and a new working
// database `db` imported from it.
inline void generated_working_database(const std::filesystem::path& iso, const std::filesystem::path& db, long records)
{
    {
        generator::IsoWriter writer(iso);
        generator::CatalogueState catalogue(7);
        for (long i = 0; i < records; ++i) writer.write(generator::next_record(catalogue));
        writer.close();
    }
    std::filesystem::remove(db);
    import_iso(iso, db);
}

}  // namespace ledvora::bench

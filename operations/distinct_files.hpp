#pragma once
// No file a run writes may be a file it reads or writes otherwise: checked before anything is
// written, in one place for the command line and the window.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ledvora {

// An output of a run and how a sentence names it ("Excel фајл", "PDF фајл").
struct RunOutput {
    std::string role;
    std::filesystem::path file;
};

// What one run reads and writes. The database is written by an import and read by the outputs;
// the window's export has a database and the source it was loaded from, but writes none.
struct RunFiles {
    std::optional<std::filesystem::path> source;
    std::optional<std::filesystem::path> xrf;
    std::optional<std::filesystem::path> db;
    bool db_written = false;
    std::vector<RunOutput> outputs;
};

// Fails with the first clash, naming both files: the database (when written) against the
// source and the XRF file, then each output, in order, against the source, the XRF file, the
// database and the outputs before it.
void check_distinct_files(const RunFiles& files);

}  // namespace ledvora

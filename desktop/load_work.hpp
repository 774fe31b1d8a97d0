#pragma once
// The background steps of a load: import the chosen source into a pending file in the
// application data folder, record the load in it, rename it onto the source's working database
// and read the rows back; or read a kept working database's rows without reading its source.
// Run on the job's thread; they touch nothing but files.
#include "desktop/jobs/job_progress.hpp"
#include "operations/operations.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ledvora {

struct LoadRequest {
    SourceKind kind = SourceKind::Iso;
    std::filesystem::path source;
    std::optional<std::filesystem::path> xrf;  // a master file only: the companion found or chosen
    std::filesystem::path data_dir;
};

// A working database's rows and the identity of the content they were read from.
struct CatalogueRows {
    DisplayedRows displayed;
    std::optional<std::string> identity;
};

struct LoadResult {
    std::int64_t imported = 0;
    std::filesystem::path source;  // the chosen source, as the librarian named it
    std::filesystem::path target;
    CatalogueRows rows;
};

// Until the rename, nothing but the pending file is written: a failure leaves the target as it
// was and removes the pending file. The import reports into `progress` and stops there when
// asked; once the rename is done the load can no longer be stopped.
LoadResult load_work(const LoadRequest& request, const Operations& operations,
                     const std::shared_ptr<JobProgress>& progress);

// A kept working database opened again: its rows, what it recorded of its load.
struct KeptResult {
    std::filesystem::path db;
    std::optional<std::filesystem::path> source;
    std::optional<std::filesystem::path> xrf;
    std::optional<std::string> loaded_at;  // UTC, ISO 8601
    CatalogueRows rows;
};
KeptResult kept_work(const std::filesystem::path& db, const Operations& operations);
// The same with only the first `count` rows, in the table's order: shown at once while kept_work
// reads them all beside.
KeptResult kept_beginning(const std::filesystem::path& db, std::size_t count);

// The rows of `db` with the identity of the content they belong to: another window or the
// command line may replace the database while they are read, so the identity is read before
// and after them, and the rows read again (a few times) until both agree.
CatalogueRows read_catalogue_rows(const std::filesystem::path& db, const Operations& operations);

}  // namespace ledvora

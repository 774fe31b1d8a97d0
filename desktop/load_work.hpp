#pragma once
// The background step of a load: import the chosen source into a pending file in the
// application data folder, rename it onto the source's working database, read the rows back.
// Runs on the job's thread; it touches nothing but files.
#include "desktop/jobs/job_progress.hpp"
#include "operations/operations.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace ledvora {

struct LoadRequest {
    SourceKind kind = SourceKind::Iso;
    std::filesystem::path source;
    std::optional<std::filesystem::path> xrf;  // a master file only: the companion found or chosen
    std::filesystem::path data_dir;
};

struct LoadResult {
    std::int64_t imported = 0;
    std::filesystem::path source;  // the chosen source, as the librarian named it
    std::filesystem::path target;
    DisplayedRows displayed;
};

// Until the rename, nothing but the pending file is written: a failure leaves the target as it
// was and removes the pending file. The import reports into `progress` and stops there when
// asked; once the rename is done the load can no longer be stopped.
LoadResult load_work(const LoadRequest& request, const Operations& operations,
                     const std::shared_ptr<JobProgress>& progress);

}  // namespace ledvora

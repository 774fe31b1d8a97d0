#pragma once
// The core operations the window calls. The real ones come from desktop_operations(); tests
// replace single ones (a failing export, a load that never ends).
#include "base/progress.hpp"
#include "db/stored_record.hpp"
#include "db/working_database.hpp"
#include "print/print_options.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace ledvora {

// Each long operation hears of its progress through `progress`, which may also stop it by
// raising; the operation then fails as it would for any other reason.
struct DesktopOperations {
    using Path = std::filesystem::path;
    std::function<std::int64_t(const Path& source, const Path& db, const ProgressCallback& progress)> import_iso;
    std::function<std::int64_t(const Path& source, const Path& db, const std::optional<Path>& xrf,
                               const ProgressCallback& progress)>
        import_mst;
    std::function<std::int64_t(const Path& source, const Path& db, const ProgressCallback& progress)> import_excel;
    std::function<DisplayedRows(const Path& db)> rows;
    std::function<StoredRecord(const Path& db, std::int64_t record_id)> record;
    std::function<Path(const Path& mst)> find_xrf;
    std::function<void(const Path& db, const Path& target, const ProgressCallback& progress)> excel;
    std::function<void(const Path& db, const Path& target, const PrintOptions& options, const ProgressCallback& progress)>
        pdf;
    std::function<Path()> app_data_dir;
    // What the information box after an export offers for the file written.
    std::function<void(const Path& file)> open_file;
    std::function<void(const Path& file)> show_in_folder;
};

DesktopOperations desktop_operations();

}  // namespace ledvora

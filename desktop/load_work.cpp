#include "desktop/load_work.hpp"

#include "base/failure.hpp"
#include "base/failure_context.hpp"
#include "base/file_io.hpp"
#include "base/replacing_file.hpp"
#include "base/source_context.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/settings/app_data_folder.hpp"

#include <system_error>

namespace ledvora {

namespace {

// The pending file: a new, empty, uniquely named file beside the target, ending in ".sqlite".
// The system's cause comes with the folder's name (a read-only or full data folder).
ReplacingFile pending_file(const std::filesystem::path& target)
{
    try {
        return ReplacingFile(target, ".sqlite");
    } catch (...) {
        rethrow_in_context("направити привремену радну базу у фолдеру", target.parent_path());
    }
}

// The import into the pending file. The librarian knows the source and the data folder, not
// the program's own pending file: a failure of the pending file (a full disk) names the folder
// it is in, with the same cause, and a failure of the source names the file as the librarian
// chose it, not the one its links lead to. The pending file's journal goes with the pending file.
std::int64_t import_into_pending(const LoadRequest& request, const std::filesystem::path& source,
                                 const std::filesystem::path& pending, const Operations& operations,
                                 const ProgressCallback& progress)
{
    try {
        return naming_source(request.source, source, [&] {
            return import_source(operations, request.kind, source, pending, request.xrf, progress);
        });
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(journal_of(pending), ignored);
        try {
            throw;
        } catch (const FailedStep& step) {
            if (step.file != path_to_utf8(pending)) throw;
            const FailedStep named("уписати радну базу у фолдер", path_to_utf8(pending.parent_path()));
            try {
                std::rethrow_if_nested(step);
            } catch (...) {
                std::throw_with_nested(named);
            }
            throw named;
        }
    }
}

}  // namespace

LoadResult load_work(const LoadRequest& request, const Operations& operations,
                     const std::shared_ptr<JobProgress>& progress)
{
    std::error_code error;
    std::filesystem::create_directories(request.data_dir, error);
    if (error) throw Failure("Фолдер " + path_text(request.data_dir) + " не може да се направи.");
    const std::filesystem::path source = std::filesystem::canonical(request.source, error);
    if (error) throw Failure("Датотека " + path_text(request.source) + " не постоји или није доступна.");
    LoadResult result;
    result.source = request.source;
    result.target = request.data_dir / utf8_path(working_database_name(source));

    // Removed on every way out unless it was renamed onto the target.
    ReplacingFile pending = pending_file(result.target);
    // An interrupt (a logout, a shutdown) takes SQLite's journal of the pending file along too.
    pending.also_remove_on_interrupt(journal_of(pending.temporary()));
    result.imported = import_into_pending(request, source, pending.temporary(), operations, progress_reporter(progress));
    // The last moment a stop leaves everything as it was: a stop asked before this is heeded,
    // one asked after it is refused.
    progress->stoppable = false;
    stop_if_asked(*progress);
    try {
        pending.commit();
    } catch (const std::system_error&) {
        throw Failure("Радна база " + path_text(result.target) + " не може да се замени новом.");
    }
    result.displayed = operations.rows(result.target);
    return result;
}

}  // namespace ledvora

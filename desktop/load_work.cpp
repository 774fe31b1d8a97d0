#include "desktop/load_work.hpp"

#include "base/failure.hpp"
#include "base/failure_context.hpp"
#include "base/file_io.hpp"
#include "base/replacing_file.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/settings/app_data_folder.hpp"

#include <system_error>

namespace ledvora {

namespace {

// The pending file: a new, empty, uniquely named file beside the target, ending in ".sqlite".
ReplacingFile pending_file(const std::filesystem::path& target)
{
    try {
        return ReplacingFile(target, ".sqlite");
    } catch (const std::system_error&) {
        throw Failure("Привремена датотека не може да се направи у фасцикли " + path_text(target.parent_path()) + ".");
    }
}

// The import into the pending file. The librarian knows the source, not the program's own
// pending file: a failure that names the pending file names the source instead, with the same
// cause. The pending file's journal goes with the pending file.
std::int64_t import_into_pending(const LoadRequest& request, const std::filesystem::path& source,
                                 const std::filesystem::path& pending, const Operations& operations,
                                 const ProgressCallback& progress)
{
    try {
        return import_source(operations, request.kind, source, pending, request.xrf, progress);
    } catch (...) {
        std::filesystem::path journal = pending;
        journal += "-journal";
        std::error_code ignored;
        std::filesystem::remove(journal, ignored);
        try {
            throw;
        } catch (const FailedStep& step) {
            if (step.file != path_to_utf8(pending)) throw;
            const FailedStep named("учитати фајл", path_to_utf8(request.source));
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
    if (error) throw Failure("Фасцикла " + path_text(request.data_dir) + " не може да се направи.");
    const std::filesystem::path source = std::filesystem::canonical(request.source, error);
    if (error) throw Failure("Датотека " + path_text(request.source) + " не постоји или није доступна.");
    LoadResult result;
    result.source = request.source;
    result.target = request.data_dir / utf8_path(working_database_name(source));

    // Removed on every way out unless it was renamed onto the target.
    ReplacingFile pending = pending_file(result.target);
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

#include "desktop/load_work.hpp"

#include "base/absolute_path.hpp"
#include "base/failure.hpp"
#include "base/failure_context.hpp"
#include "base/file_io.hpp"
#include "base/quoted_name.hpp"
#include "base/replacing_file.hpp"
#include "base/source_context.hpp"
#include "db/catalogue_metadata.hpp"
#include "db/working_database.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/settings/app_data_folder.hpp"

#include <QDateTime>

#include <system_error>

namespace ledvora {

namespace {

constexpr int READ_ATTEMPTS = 3;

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

// Runs `work` on the pending file. The librarian knows the source, not the program's own
// pending file: a failure that names the pending file names `instead` with the same cause.
template <typename Work>
decltype(auto) naming_instead(const std::filesystem::path& pending, std::string_view action,
                              const std::filesystem::path& instead, Work&& work)
{
    try {
        return work();
    } catch (const FailedStep& step) {
        if (step.file != path_to_utf8(pending)) throw;
        const FailedStep named(std::string(action), path_to_utf8(instead));
        try {
            std::rethrow_if_nested(step);
        } catch (...) {
            std::throw_with_nested(named);
        }
        throw named;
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
        return naming_instead(pending, "уписати радну базу у фолдер", pending.parent_path(), [&] {
            return naming_source(request.source, source, [&] {
                return import_source(operations, request.kind, source, pending, request.xrf, progress);
            });
        });
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(journal_of(pending), ignored);
        throw;
    }
}

}  // namespace

namespace {

template <typename Read>
CatalogueRows read_with_identity(const std::filesystem::path& db, const Read& read_rows)
{
    for (int attempt = 0; attempt < READ_ATTEMPTS; ++attempt) {
        CatalogueRows read;
        read.identity = load_identity(db);
        read.displayed = read_rows();
        if (load_identity(db) == read.identity) return read;
    }
    throw Failure("Радна база " + quoted_name(path_text(db)) +
                  " се мењала док се читала, јер је у њу учитавано из другог прозора или из командне линије; "
                  "покушајте поново када то учитавање заврши.");
}

}  // namespace

CatalogueRows read_catalogue_rows(const std::filesystem::path& db, const Operations& operations)
{
    return read_with_identity(db, [&] { return operations.rows(db); });
}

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
    result.imported = import_into_pending(request, source, pending.temporary(), operations,
                                          progress_reporter(progress));
    // What the list of kept catalogues shows of it: the source as the librarian chose it.
    LoadRecord record;
    const auto absolute = [](const std::filesystem::path& path) {
        std::error_code failed;
        std::filesystem::path full = absolute_path(path, failed);
        return failed ? path : full;
    };
    record.source_path = path_text(absolute(request.source));
    if (request.xrf) record.xrf_path = path_text(absolute(*request.xrf));
    record.loaded_at = utf8_text(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    naming_instead(pending.temporary(), "уписати радну базу", result.target,
                   [&] { record_load(pending.temporary(), record); });
    // The last moment a stop leaves everything as it was: a stop asked before this is heeded,
    // one asked after it is refused.
    pass_point_of_no_return(*progress);
    try {
        pending.commit();
    } catch (const std::system_error&) {
        throw Failure("Радна база " + path_text(result.target) + " не може да се замени новом.");
    }
    result.rows = read_catalogue_rows(result.target, operations);
    return result;
}

namespace {

// What a kept database recorded of its load, without its rows.
KeptResult kept_facts(const std::filesystem::path& db)
{
    const CatalogueFacts facts = catalogue_facts(db);
    KeptResult result;
    result.db = db;
    if (facts.source_path && !facts.source_path->empty()) result.source = utf8_path(*facts.source_path);
    if (facts.xrf_path && !facts.xrf_path->empty()) result.xrf = utf8_path(*facts.xrf_path);
    result.loaded_at = facts.loaded_at;
    return result;
}

}  // namespace

KeptResult kept_work(const std::filesystem::path& db, const Operations& operations)
{
    KeptResult result = kept_facts(db);
    result.rows = read_catalogue_rows(db, operations);
    return result;
}

KeptResult kept_beginning(const std::filesystem::path& db, std::size_t count)
{
    KeptResult result = kept_facts(db);
    result.rows = read_with_identity(db, [&] { return first_displayed_rows(db, count); });
    return result;
}

}  // namespace ledvora

#include "desktop/load_flow.hpp"

#include "base/failure.hpp"
#include "base/file_io.hpp"
#include "base/serbian_counts.hpp"
#include "base/quoted_name.hpp"
#include "base/unicode.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/kept_catalogues.hpp"
#include "desktop/load_work.hpp"
#include "desktop/settings/dialog_folders.hpp"
#include "desktop/table/inventory_table_model.hpp"

#include <QTableView>

#include <chrono>

namespace ledvora {

namespace {

struct Fill {
    SourceKind kind = SourceKind::Iso;
    std::int64_t imported = 0;
    std::filesystem::path source;
    std::optional<std::filesystem::path> xrf;
    std::filesystem::path target;
    std::optional<std::string> identity;
    std::size_t count = 0;
    // When the table's cells were last painted during the fill.
    std::optional<std::chrono::steady_clock::time_point> painted;
};

// Appending rows below the visible ones changes only the scroll bar, yet the view paints all its
// cells again for every chunk, and its scroll bar, heading and frame cost as much again. While
// the table fills it is painted at most this often, and the status line as ever.
constexpr std::chrono::milliseconds FILL_PAINT_INTERVAL{100};

// True when the table was painted now; the progress is shown as often.
bool paint_now_and_then(QTableView* view, Fill& fill, bool last)
{
    const auto now = std::chrono::steady_clock::now();
    if (last || !fill.painted || now - *fill.painted >= FILL_PAINT_INTERVAL) {
        view->setUpdatesEnabled(true);
        if (!last) {
            view->repaint();
            view->setUpdatesEnabled(false);
        }
        fill.painted = now;
        return true;
    }
    return false;
}

constexpr const char* SHOWN_LABEL = "Приказани редови";

// How the open dialog names the kind, and the pattern of its files.
struct SourceFiles {
    const char* name;
    const char* pattern;
};

SourceFiles source_files(SourceKind kind)
{
    switch (kind) {
    case SourceKind::Mst: return {"MST", "*.mst"};
    case SourceKind::Excel: return {"Excel", "*.xlsx"};
    case SourceKind::Iso: break;
    }
    return {"ISO", "*.iso"};
}

// Remembers where the source was, for the next open dialog.
void remember_source(const LoadParts& parts, const std::filesystem::path& source)
{
    try {
        remember_source_folder(parts.operations.app_data_dir(), source);
    } catch (const std::exception&) {
        // No settings folder: the next dialog opens in the Documents folder.
    }
}

void populate(const LoadParts& parts, const std::shared_ptr<Fill>& fill, std::size_t offset)
{
    JobRunner& jobs = parts.jobs;
    try {
        // Held back from the start of the fill; the first chunk and the last are painted.
        parts.table.view->setUpdatesEnabled(false);
        parts.table.model->show_held(FILL_CHUNK);
        const bool painted = paint_now_and_then(parts.table.view, *fill, offset + FILL_CHUNK >= fill->count);
        if (painted && jobs.view.show_progress) {
            const std::size_t shown = std::min(offset + FILL_CHUNK, fill->count);
            jobs.view.show_progress({SHOWN_LABEL, static_cast<std::int64_t>(shown),
                                     static_cast<double>(shown) / static_cast<double>(fill->count), false});
        }
        if (offset + FILL_CHUNK < fill->count) {
            jobs.scheduler.schedule(FILL_PAUSE_MILLISECONDS,
                                    [parts, fill, offset] { populate(parts, fill, offset + FILL_CHUNK); });
            return;
        }
        // The find's index and the sort ranks were computed while the table filled, which takes
        // longer; should they still be on their way, they are waited for here.
        parts.table.model->take_preparation();
        parts.loaded = {fill->target, fill->source, fill->xrf, fill->identity};
        remember_source(parts, fill->source);
        parts.shown();
        const std::string shown = counted(static_cast<std::int64_t>(fill->count), INVENTORY_ROWS);
        const std::string notice = fill->kind == SourceKind::Excel
                                       ? "Из Excel фајла учитано " + counted(fill->imported, ROWS) + ", приказано " +
                                             shown + "."
                                       : "Учитано " + counted(fill->imported, RECORDS) + ", приказано " + shown + ".";
        finish(jobs, notice + " SQLite: " + path_text(fill->target));
        show_information(parts.dialogs, "Учитавање је завршено", notice);
    } catch (...) {
        fail(jobs, std::current_exception());
    }
}

void show(const LoadParts& parts, SourceKind kind, LoadResult result, std::optional<std::filesystem::path> xrf)
{
    empty_table(parts);
    auto fill = std::make_shared<Fill>(Fill{kind, result.imported, result.source, std::move(xrf), result.target,
                                            result.rows.identity, result.rows.displayed.rows.size(), std::nullopt});
    parts.table.model->hold(std::move(result.rows.displayed.rows), std::move(result.rows.displayed.record_ids));
    parts.table.model->prepare_in_background(parts.jobs.running_threads);
    populate(parts, fill, 0);
}

// The job ends once the find's index and the sort ranks are computed; the window stays free
// meanwhile, looking again every few milliseconds instead of waiting for them.
void finish_when_prepared(const LoadParts& parts, const std::string& status)
{
    parts.jobs.scheduler.schedule(PREPARATION_POLL_MILLISECONDS, [parts, status] {
        try {
            if (!parts.table.model->preparation_ready()) {
                finish_when_prepared(parts, status);
                return;
            }
            parts.table.model->take_preparation();
            finish(parts.jobs, status);
        } catch (...) {
            fail(parts.jobs, std::current_exception());
        }
    });
}

// What the read of all a kept catalogue's rows ended with.
struct KeptWhole {
    std::optional<KeptResult> result;
    std::exception_ptr failure;
};

void show_kept_facts(const LoadParts& parts, const KeptResult& result)
{
    parts.loaded = {result.db, result.source, result.xrf, result.rows.identity};
    if (result.source) remember_source(parts, *result.source);
    parts.shown();
}

// A kept catalogue's first rows, shown at once and painted, while all of them are still read.
void show_kept_beginning(const LoadParts& parts, KeptResult beginning)
{
    empty_table(parts);
    InventoryTableModel& model = *parts.table.model;
    model.hold(std::move(beginning.rows.displayed.rows), std::move(beginning.rows.displayed.record_ids));
    model.show_all_held();
    show_kept_facts(parts, beginning);
    parts.table.view->repaint();
}

// All the rows: none of the load's chunks, which exist to keep the window alive while a large
// table fills. The first rows shown stay where they are when they are the first of these (the
// librarian may have moved among them); else the table is filled anew. The find's index and the
// sort ranks are computed after, with the table already whole.
void show_kept(const LoadParts& parts, KeptResult result)
{
    InventoryTableModel& model = *parts.table.model;
    const std::size_t count = result.rows.displayed.rows.size();
    const bool grown = parts.loaded.identity == result.rows.identity &&
                       model.grow_into(std::move(result.rows.displayed.rows),
                                       std::move(result.rows.displayed.record_ids));
    if (!grown) {
        empty_table(parts);
        model.hold(std::move(result.rows.displayed.rows), std::move(result.rows.displayed.record_ids));
    }
    model.show_all_held();
    model.prepare_in_background(parts.jobs.running_threads);
    // Grown from its first rows, the table still shows the catalogue they named.
    if (!grown) show_kept_facts(parts, result);
    parts.table.view->repaint();
    std::optional<std::string> source;
    if (result.source) source = path_text(*result.source);
    std::string status = "Приказано " + counted(static_cast<std::int64_t>(count), INVENTORY_ROWS) + " каталога " +
                         quoted_name(kept_name(result.db, source));
    if (result.loaded_at) status += ", учитаног " + local_time_text(*result.loaded_at);
    status += ". SQLite: " + path_text(result.db);
    finish_when_prepared(parts, status);
}

// A read of all rows that failed after the first ones were shown leaves no table that looks
// whole: the rows shown go with it.
void show_kept_whole(const LoadParts& parts, KeptWhole whole)
{
    if (whole.result) {
        show_kept(parts, std::move(*whole.result));
        return;
    }
    forget_catalogue(parts);
    fail(parts.jobs, whole.failure);
}

// The XRF file for a master file without one beside it: a box says so first, then the dialog
// opens in the master file's folder. Nothing when the librarian cancels either.
std::optional<std::filesystem::path> ask_for_xrf(const LoadParts& parts, const std::filesystem::path& mst)
{
    const std::string message =
        "Поред фајла " + quoted_name(path_text(mst)) +
        " није пронађен пратећи XRF фајл; изаберите га у следећем прозору, из исте копије базе.";
    if (ask_question(parts.dialogs, NO_XRF_TITLE, message, {CHOOSE_XRF}) != CHOOSE_XRF) return std::nullopt;
    NativeDialogOptions xrf_options;
    xrf_options.title = "Изаберите пратећи XRF фајл из исте копије базе";
    xrf_options.filters = {{"XRF датотеке", "*.xrf"}, {"Све датотеке", "*.*"}};
    // The companion belongs to the same copy of the database: look beside the master file.
    xrf_options.initial_path = path_text(mst.parent_path());
    const std::string xrf = ask_for_open_path(parts.dialogs, xrf_options);
    if (xrf.empty()) return std::nullopt;
    return utf8_path(xrf);
}

}  // namespace

void forget_catalogue(const LoadParts& parts)
{
    empty_table(parts);
    parts.loaded = {};
    parts.shown();
}

void empty_table(const LoadParts& parts)
{
    InventoryTable& table = parts.table;
    table.sort_state = {};
    show_sort_indicator(table);
    clear_find(parts.find, table);
    release_in_background(table.model->remove_all(), parts.jobs.running_threads);
}

bool is_sqlite_file(const std::filesystem::path& file)
{
    // Only a regular file is opened: a pipe or a device would keep the window waiting.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    constexpr std::string_view HEADER{"SQLite format 3\0", 16};
    try {
        const UniqueFile stream(open_for_reading(file));
        char start[16] = {};
        return std::fread(start, 1, sizeof start, stream.get()) == sizeof start &&
               std::string_view(start, sizeof start) == HEADER;
    } catch (const std::exception&) {
        // A file that cannot be read is left to the import, which says why.
        return false;
    }
}

void load(const LoadParts& parts, SourceKind kind)
{
    const SourceFiles files = source_files(kind);
    const std::string name = files.name;
    NativeDialogOptions source_options;
    source_options.title = "Учитај " + name + " фајл";
    source_options.filters = {{name + " датотеке", files.pattern}, {"Све датотеке", "*.*"}};
    source_options.initial_path = path_text(open_dialog_folder(parts.operations.app_data_dir()));
    const std::string chosen = ask_for_open_path(parts.dialogs, source_options);
    if (chosen.empty()) return;
    load_file(parts, kind, utf8_path(chosen));
}

void load_file(const LoadParts& parts, SourceKind kind, const std::filesystem::path& source)
{
    // A working database chosen as a source (a kept one, or the command line's) holds rows
    // already; read as an ISO file it would fail at its first byte.
    if (is_sqlite_file(source)) {
        open_kept_catalogue(parts, source);
        return;
    }
    LoadRequest request;
    request.kind = kind;
    request.source = source;
    if (kind == SourceKind::Mst) {
        try {
            request.xrf = parts.operations.find_xrf(request.source);
        } catch (const FileNotFound&) {
            request.xrf = ask_for_xrf(parts, request.source);
            if (!request.xrf) {
                set_status(parts.jobs, LOAD_CANCELLED_STATUS);
                return;
            }
        }
    }
    request.data_dir = parts.operations.app_data_dir();

    auto progress = std::make_shared<JobProgress>(kind == SourceKind::Excel ? "Редови" : "Записи");
    start_typed_job<LoadResult>(
        parts.jobs,
        [request, operations = static_cast<const Operations&>(parts.operations), progress] {
            return load_work(request, operations, progress);
        },
        [parts, kind, xrf = request.xrf](LoadResult result) { show(parts, kind, std::move(result), xrf); }, progress);
}

void open_kept_catalogue(const LoadParts& parts, const std::filesystem::path& db)
{
    // The first screenful is read first, in a small part of the time, and shown; then all the
    // rows. Read side by side, the two would slow each other down (on Windows, much).
    const Operations& operations = parts.operations;
    start_typed_job<KeptResult>(
        parts.jobs, [db] { return kept_beginning(db, KEPT_FIRST_ROWS); },
        [parts, db, operations](KeptResult beginning) {
            show_kept_beginning(parts, std::move(beginning));
            auto whole = std::make_shared<BackgroundTask>(
                [db, operations] {
                    KeptWhole read;
                    try {
                        read.result = kept_work(db, operations);
                    } catch (...) {
                        read.failure = std::current_exception();
                    }
                    return std::any(std::move(read));
                },
                parts.jobs.running_threads);
            continue_job(parts.jobs, std::move(whole), [parts](std::any read) {
                show_kept_whole(parts, std::any_cast<KeptWhole&&>(std::move(read)));
            });
        });
}

}  // namespace ledvora

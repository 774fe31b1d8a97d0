#include "desktop/load_flow.hpp"

#include "base/failure.hpp"
#include "base/file_io.hpp"
#include "base/unicode.hpp"
#include "desktop/table/inventory_table_model.hpp"
#include "desktop/common/qt_text.hpp"

#include <QTableView>

#include <chrono>

namespace ledvora {

namespace {

struct Fill {
    std::int64_t imported = 0;
    std::filesystem::path source;
    std::filesystem::path target;
    std::size_t count = 0;
    // When the table's cells were last painted during the fill.
    std::optional<std::chrono::steady_clock::time_point> painted;
};

// Appending rows below the visible ones changes only the scroll bar, yet the view paints all its
// cells again for every chunk, and its scroll bar, heading and frame cost as much again. While
// the table fills it is painted at most this often, and the status line as ever.
constexpr std::chrono::milliseconds FILL_PAINT_INTERVAL{100};

// True when the table was painted now; the progress is shown as often.
bool paint_now_and_then(MainWindow& main, Fill& fill, bool last)
{
    const auto now = std::chrono::steady_clock::now();
    if (last || !fill.painted || now - *fill.painted >= FILL_PAINT_INTERVAL) {
        main.table->setUpdatesEnabled(true);
        if (!last) {
            main.table->repaint();
            main.table->setUpdatesEnabled(false);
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
    case SourceKind::Mst:
        return {"MST", "*.mst"};
    case SourceKind::Excel:
        return {"Excel", "*.xlsx"};
    case SourceKind::Iso:
        break;
    }
    return {"ISO", "*.iso"};
}

void populate(MainWindow& main, const std::shared_ptr<Fill>& fill, std::size_t offset)
{
    try {
        // Held back from the start of the fill; the first chunk and the last are painted.
        main.table->setUpdatesEnabled(false);
        main.model->show_held(FILL_CHUNK);
        const bool painted = paint_now_and_then(main, *fill, offset + FILL_CHUNK >= fill->count);
        if (painted && main.jobs.view.show_progress) {
            const std::size_t shown = std::min(offset + FILL_CHUNK, fill->count);
            main.jobs.view.show_progress({SHOWN_LABEL, static_cast<std::int64_t>(shown),
                                          static_cast<double>(shown) / static_cast<double>(fill->count), false});
        }
        if (offset + FILL_CHUNK < fill->count) {
            main.jobs.scheduler.schedule(FILL_PAUSE_MILLISECONDS,
                                         [&main, fill, offset] { populate(main, fill, offset + FILL_CHUNK); });
            return;
        }
        // The find's index and the sort ranks were computed while the table filled, which takes
        // longer; should they still be on their way, they are waited for here.
        main.model->take_preparation();
        main.db = fill->target;
        main.source = fill->source;
        const std::string notice = "Учитано " + std::to_string(fill->imported) + " записа, приказано " +
                                   std::to_string(fill->count) + " инвентарних редова.";
        finish(main.jobs, notice + " SQLite: " + path_text(fill->target));
        show_information(main, "Учитавање је завршено", notice);
    } catch (...) {
        fail(main.jobs, std::current_exception());
    }
}

void show(MainWindow& main, LoadResult result)
{
    main.sort_state = {};
    show_sort_indicator(main);
    clear_find(main);
    release_in_background(main.model->remove_all(), main.jobs.running_threads);
    auto fill = std::make_shared<Fill>(
        Fill{result.imported, result.source, result.target, result.displayed.rows.size(), std::nullopt});
    main.model->hold(std::move(result.displayed.rows), std::move(result.displayed.record_ids));
    main.model->prepare_in_background(main.jobs.running_threads);
    populate(main, fill, 0);
}

}  // namespace

void load(MainWindow& main, SourceKind kind)
{
    const SourceFiles files = source_files(kind);
    const std::string name = files.name;
    NativeDialogOptions source_options;
    source_options.title = "Учитај " + name + " фајл";
    source_options.filters = {{name + " датотеке", files.pattern}, {"Све датотеке", "*.*"}};
    const std::string chosen = ask_for_path(main, main.dialogs.open_file, source_options);
    if (chosen.empty()) return;
    load_file(main, kind, utf8_path(chosen));
}

void load_file(MainWindow& main, SourceKind kind, const std::filesystem::path& source)
{
    LoadRequest request;
    request.kind = kind;
    request.source = source;
    if (kind == SourceKind::Mst) {
        try {
            request.xrf = main.operations.find_xrf(request.source);
        } catch (const FileNotFound&) {
            NativeDialogOptions xrf_options;
            xrf_options.title = "Изаберите пратећи XRF фајл из исте копије базе";
            xrf_options.filters = {{"XRF датотеке", "*.xrf"}, {"Све датотеке", "*.*"}};
            // The companion belongs to the same copy of the database: look beside the master file.
            xrf_options.initial_path = path_text(request.source.parent_path());
            const std::string xrf = ask_for_path(main, main.dialogs.open_file, xrf_options);
            if (xrf.empty()) return;
            request.xrf = utf8_path(xrf);
        }
    }
    request.data_dir = main.operations.app_data_dir();

    auto progress = std::make_shared<JobProgress>(kind == SourceKind::Excel ? "Редови" : "Записи");
    start_typed_job<LoadResult>(
        main.jobs,
        [request, operations = main.operations, progress] { return load_work(request, operations, progress); },
        [&main](LoadResult result) { show(main, std::move(result)); }, progress);
}

}  // namespace ledvora

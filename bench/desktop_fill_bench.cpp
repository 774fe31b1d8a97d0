// The desktop with a large catalogue: a load through the window from the button to the last
// chunk in the table, the longest stall of the event loop while the table fills, heading clicks
// on naslov and broj (medians of five), the find typed letter by letter, the cost of the
// import's progress reports, and the process's memory with the table full. Every run loads the
// same file into the same window, as a librarian loads it again, and has its own peak, so the
// runs after the first show what a reload costs; then the next start opening the kept catalogue
// from its list: to the first rows painted, and to the table with its find and sorts ready.
// Runs offscreen.
// Usage: desktop_fill_bench [RECORDS] [RUNS] [--window-only]   (368000 records give about 500,000
// rows; --window-only leaves out the pieces of the work and the progress reports, which import
// the catalogue five times a run)
#include "bench_support.hpp"
#include "db/working_database.hpp"
#include "desktop/common/event_watcher.hpp"
#include "desktop/table/inventory_table_model.hpp"
#include "desktop/jobs/freed_memory.hpp"
#include "desktop/jobs/job_progress.hpp"
#include "desktop/main_window.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/serbian_translation.hpp"
#include "desktop/table/table_preparation.hpp"
#include "desktop/toolbar_actions.hpp"
#include "generator/catalogue_writers.hpp"
#include "inventory/inventory_numbers.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using namespace ledvora;

// A line of /proc/self/status in megabytes ("VmHWM", "VmRSS").
double status_megabytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
    }
    return 0;
}

// The resident set now, in megabytes, read cheaply enough to sample while a load runs.
double resident_megabytes()
{
    std::ifstream statm("/proc/self/statm");
    double size = 0;
    double resident = 0;
    statm >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Starts VmHWM again from the resident set now, so that it gives the peak of one run.
void reset_peak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct RunFigures {
    double load_seconds = 0;           // button to the last chunk
    double work_seconds = 0;           // button to the first chunk: import, rename, rows read back
    double longest_stall_ms = 0;       // while the table fills
    double longest_load_stall_ms = 0;  // from the button on, the emptying of the table included
    int animation_frames = 0;          // frames shown while the table filled
    double naslov_seconds = 0;
    double broj_seconds = 0;
    std::vector<double> keystroke_ms;  // each letter typed into the find, the repaint included
    std::size_t rows = 0;
    double rss_full_mb = 0;
    double rss_before_mb = 0;    // before the button
    double work_peak_mb = 0;     // the largest resident set sampled before the first chunk
    double filling_peak_mb = 0;  // and while the table filled
    double run_peak_mb = 0;      // VmHWM of this run alone: the load, the sorts and the finds
};

// The window over `data_dir`, shown and laid out; a failure it would show ends the benchmark.
std::unique_ptr<MainWindow> shown_window(NativeDialogs dialogs, const std::filesystem::path& data_dir)
{
    dialogs.error = [](const NativeDialogOptions& options) -> std::string {
        std::fprintf(stderr, "failure: %s\n", options.message.c_str());
        std::exit(1);
    };
    DesktopOperations operations = desktop_operations();
    operations.app_data_dir = [data_dir] { return data_dir; };
    std::unique_ptr<MainWindow> main = build_main_window(dialogs, operations);
    main->window->show();
    while (!main->toolbar.laid_out_width) QCoreApplication::processEvents();
    return main;
}

// The window's dialogs answer at once: the source is `iso`, and the information box at the end
// of a load stops the clock and the loop of the run in `window_run`.
struct WindowRun {
    QEventLoop* loop = nullptr;
    QElapsedTimer* clock = nullptr;
    double* load_seconds = nullptr;
};

std::unique_ptr<MainWindow> bench_window(const std::filesystem::path& iso, const std::filesystem::path& data_dir,
                                         const std::shared_ptr<WindowRun>& window_run)
{
    NativeDialogs dialogs;
    dialogs.open_file = [iso](const NativeDialogOptions&) { return path_text(iso); };
    dialogs.save_file = [](const NativeDialogOptions&) { return std::string(); };
    dialogs.information = [window_run](const NativeDialogOptions&) {
        *window_run->load_seconds = static_cast<double>(window_run->clock->nsecsElapsed()) / 1e9;
        window_run->loop->quit();
        return std::string();
    };
    return shown_window(std::move(dialogs), data_dir);
}

RunFigures one_run(MainWindow& m, WindowRun& window_run)
{
    RunFigures figures;
    QEventLoop loop;
    QElapsedTimer clock;
    window_run = {&loop, &clock, &figures.load_seconds};

    bool filling = false;
    qint64 last_tick = 0;
    qint64 last_fill_tick = 0;
    const QMetaObject::Connection first_chunk =
        QObject::connect(m.table.model, &QAbstractItemModel::rowsInserted, m.window.get(), [&] {
            if (filling) return;
            filling = true;
            figures.work_seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            last_fill_tick = clock.nsecsElapsed();
        });
    std::string last_status;
    int samples = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        if (!m.jobs.busy) return;
        const qint64 now = clock.nsecsElapsed();
        figures.longest_load_stall_ms = std::max(figures.longest_load_stall_ms,
                                                 static_cast<double>(now - last_tick) / 1e6);
        last_tick = now;
        if (++samples % 10 == 0) {
            double& peak = filling ? figures.filling_peak_mb : figures.work_peak_mb;
            peak = std::max(peak, resident_megabytes());
        }
        if (!filling) return;
        figures.longest_stall_ms = std::max(figures.longest_stall_ms, static_cast<double>(now - last_fill_tick) / 1e6);
        last_fill_tick = now;
        if (m.jobs.status != last_status) {
            last_status = m.jobs.status;
            ++figures.animation_frames;
        }
    });
    heartbeat.start(1);

    figures.rss_before_mb = resident_megabytes();
    reset_peak();
    clock.start();
    last_tick = 0;
    m.toolbar.buttons[0]->click();
    loop.exec();
    heartbeat.stop();
    QObject::disconnect(first_chunk);
    figures.rows = m.table.model->line_count();
    figures.rss_full_mb = status_megabytes("VmRSS");

    QHeaderView* header = m.table.view->horizontalHeader();
    const auto click = [&](int section) {
        return bench::seconds_of([&] {
            emit header->sectionClicked(section);
            QCoreApplication::processEvents();
        });
    };
    // Five clicks on each heading in turn, each from the order the other left: the median of each.
    std::vector<double> naslov_clicks;
    std::vector<double> broj_clicks;
    for (int i = 0; i < 5; ++i) {
        naslov_clicks.push_back(click(static_cast<int>(column_index("naslov"))));
        broj_clicks.push_back(click(static_cast<int>(column_index("broj"))));
    }
    figures.naslov_seconds = bench::median(naslov_clicks);
    figures.broj_seconds = bench::median(broj_clicks);

    // The find, typed as a librarian types: a name in Latin, then in Cyrillic, then a text that
    // is nowhere; each time from an empty field.
    for (const std::string query : {"petrovic", "Петровић", "zzqxw"}) {
        m.find.field->clear();
        QCoreApplication::processEvents();
        QString typed;
        for (const QChar letter : qt_text(query)) {
            typed += letter;
            figures.keystroke_ms.push_back(1000.0 * bench::seconds_of([&] {
                                               m.find.field->setText(typed);
                                               m.window->repaint();
                                           }));
        }
        std::printf("  find %s: %d rows; ms per letter:", query.c_str(), m.table.model->rowCount());
        for (std::size_t i = figures.keystroke_ms.size() - static_cast<std::size_t>(typed.size());
             i < figures.keystroke_ms.size(); ++i) {
            std::printf(" %.1f", figures.keystroke_ms[i]);
        }
        std::printf("\n");
    }
    m.find.field->clear();
    QCoreApplication::processEvents();
    figures.run_peak_mb = status_megabytes("VmHWM");
    return figures;
}

struct ReopenFigures {
    double first_rows_seconds = 0;  // Enter on the list to the first rows painted
    double whole_seconds = 0;       // to the table idle, its find's index and sort ranks taken
    double find_ms = 0;             // a name typed into the find at once, the repaint included
    double naslov_seconds = 0;      // a heading click
    std::size_t rows = 0;
};

// The next start: a window of its own over the same application data folder, which lists the
// catalogue kept by the load; Enter on its line, as the librarian opens it.
ReopenFigures reopen_run(const std::filesystem::path& data_dir)
{
    ReopenFigures figures;
    NativeDialogs dialogs;
    dialogs.open_file = dialogs.save_file = dialogs.information = dialogs.question = [](const NativeDialogOptions&) {
        return std::string();
    };
    const std::unique_ptr<MainWindow> main = shown_window(dialogs, data_dir);
    MainWindow& m = *main;
    if (m.kept.lines->topLevelItemCount() != 1) {
        std::fprintf(stderr, "the list holds %d catalogues, not the one loaded\n", m.kept.lines->topLevelItemCount());
        std::exit(1);
    }
    QElapsedTimer clock;
    bool painted = false;
    new EventWatcher(m.table.view->viewport(), QEvent::Paint, [&](QEvent*) {
        if (painted || m.table.model->rowCount() == 0) return;
        painted = true;
        figures.first_rows_seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    });
    clock.start();
    emit m.kept.lines->itemActivated(m.kept.lines->topLevelItem(0), 0);
    while (!painted || m.jobs.busy) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    figures.whole_seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    figures.rows = m.table.model->line_count();
    figures.find_ms = 1000.0 * bench::seconds_of([&] {
                          m.find.field->setText(QStringLiteral("petrovic"));
                          m.window->repaint();
                      });
    m.find.field->clear();
    figures.naslov_seconds = bench::seconds_of([&] {
        emit m.table.view->horizontalHeader()->sectionClicked(static_cast<int>(column_index("naslov")));
        QCoreApplication::processEvents();
    });
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    const long records = argc > 1 ? std::atol(argv[1]) : 368000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const bool window_only = argc > 3 && std::string(argv[3]) == "--window-only";
    // As the window program starts.
    map_large_blocks_apart();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    char name[] = "desktop_fill_bench";
    char* qt_argv[] = {name, nullptr};
    QApplication application(qt_argc, qt_argv);
    const std::unique_ptr<QTranslator> translation = install_serbian_translation();

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ledvora-desktop-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path iso = dir / "katalog.iso";
    {
        generator::IsoWriter writer(iso);
        generator::CatalogueState catalogue(23);
        for (long i = 0; i < records; ++i) writer.write(generator::next_record(catalogue));
        writer.close();
    }

    std::vector<double> load, work, stall, naslov, broj, keystroke_median, keystroke_max, peaks;
    const auto window_run = std::make_shared<WindowRun>();
    const std::unique_ptr<MainWindow> window = bench_window(iso, dir / "Ledvora", window_run);
    for (int run = 0; run < runs; ++run) {
        const RunFigures f = one_run(*window, *window_run);
        std::printf("run %d: %zu rows; load %.2f s (work %.2f s, filling %.2f s); longest stall %.1f ms filling, "
                    "%.1f ms over the whole load, "
                    "%d animation frames while filling; naslov %.3f s, broj %.3f s; "
                    "RSS full %.0f MB\n",
                    run + 1, f.rows, f.load_seconds, f.work_seconds, f.load_seconds - f.work_seconds,
                    f.longest_stall_ms, f.longest_load_stall_ms, f.animation_frames, f.naslov_seconds, f.broj_seconds,
                    f.rss_full_mb);
        peaks.push_back(f.run_peak_mb);
        std::printf("  memory: %.0f MB before the button, sampled peaks %.0f MB before the first chunk and %.0f MB "
                    "while filling; peak of the run (VmHWM since the button) %.0f MB\n",
                    f.rss_before_mb, f.work_peak_mb, f.filling_peak_mb, f.run_peak_mb);
        std::fflush(stdout);
        std::vector<double> strokes = f.keystroke_ms;
        const double slowest = *std::max_element(strokes.begin(), strokes.end());
        std::printf("  find: %zu keystrokes, median %.1f ms, slowest %.1f ms\n", strokes.size(), bench::median(strokes),
                    slowest);
        keystroke_median.push_back(bench::median(strokes));
        keystroke_max.push_back(slowest);
        load.push_back(f.load_seconds);
        work.push_back(f.work_seconds);
        stall.push_back(f.longest_stall_ms);
        naslov.push_back(f.naslov_seconds);
        broj.push_back(f.broj_seconds);
    }
    std::printf("median of %d: load %.2f s (work %.2f s), longest stall %.1f ms, naslov %.3f s, broj %.3f s; "
                "find keystroke median %.1f ms, slowest %.1f ms\n",
                runs, bench::median(load), bench::median(work), bench::median(stall), bench::median(naslov),
                bench::median(broj), bench::median(keystroke_median), bench::median(keystroke_max));
    {
        // What a click on naslov would cost without the ranks: the collation order of every title.
        const InventoryTableModel& model = *window->table.model;
        std::vector<std::string_view> titles;
        titles.reserve(model.line_count());
        for (std::size_t i = 0; i < model.line_count(); ++i)
            titles.push_back(model.rows().cell(model.line_row(i), NASLOV));
        std::printf("the collation order of naslov alone, without ranks: %.3f s\n",
                    bench::seconds_of([&] { display_sort_order(titles, false); }));
    }
    std::printf("peak of each run:");
    for (const double peak : peaks) std::printf(" %.0f", peak);
    std::printf(" MB");
    if (runs > 2) {
        std::printf("; the last reload against the first: %+.1f %%", 100.0 * (peaks.back() / peaks[1] - 1.0));
    }
    std::printf("\n");

    // The next start, opening the catalogue kept by the loads above.
    std::vector<double> first_rows, whole, find_once, naslov_kept;
    for (int run = 0; run < runs; ++run) {
        const ReopenFigures f = reopen_run(dir / "Ledvora");
        std::printf("reopen %d: %zu rows; first rows painted %.2f s, table with find and sorts ready %.2f s; "
                    "find \"petrovic\" %.1f ms, naslov %.3f s\n",
                    run + 1, f.rows, f.first_rows_seconds, f.whole_seconds, f.find_ms, f.naslov_seconds);
        std::fflush(stdout);
        first_rows.push_back(f.first_rows_seconds);
        whole.push_back(f.whole_seconds);
        find_once.push_back(f.find_ms);
        naslov_kept.push_back(f.naslov_seconds);
    }
    std::printf("reopen, medians of %d: first rows %.2f s, ready %.2f s, find %.1f ms, naslov %.3f s; "
                "ready / load %.2f\n",
                runs, bench::median(first_rows), bench::median(whole), bench::median(find_once),
                bench::median(naslov_kept), bench::median(whole) / bench::median(load));

    if (window_only) {
        std::filesystem::remove_all(dir);
        return 0;
    }
    // The work before the first chunk, piece by piece, and the command line's import of the
    // same file as a whole process: the load is measured against the latter.
    std::vector<double> import_part, read_part, prepare_part, command_line;
    for (int run = 0; run < runs; ++run) {
        const std::filesystem::path db = dir / "pieces.sqlite";
        std::filesystem::remove(db);
        import_part.push_back(bench::seconds_of([&] { import_iso(iso, db, {}); }));
        DisplayedRows displayed;
        read_part.push_back(bench::seconds_of([&] { displayed = displayed_rows(db); }));
        prepare_part.push_back(bench::seconds_of([&] { prepare_table(displayed.rows); }));
        std::filesystem::remove(db);
        command_line.push_back(bench::command_line_import_seconds(iso, db));
    }
    std::printf("work pieces, medians of %d: import %.2f s, rows read back %.2f s, table prepared %.2f s; "
                "the command line's import as a whole process %.2f s; load / command line %.2f\n",
                runs, bench::median(import_part), bench::median(read_part), bench::median(prepare_part),
                bench::median(command_line), bench::median(load) / bench::median(command_line));

    // What the window's progress reports cost the import: the same import without a report and
    // with the reporter the window gives it, in turns.
    std::vector<double> bare, reported;
    for (int run = 0; run < runs; ++run) {
        const std::filesystem::path db = dir / "progress.sqlite";
        std::filesystem::remove(db);
        bare.push_back(bench::seconds_of([&] { import_iso(iso, db, {}); }));
        std::filesystem::remove(db);
        const auto progress = std::make_shared<JobProgress>("Записи");
        reported.push_back(bench::seconds_of([&] { import_iso(iso, db, progress_reporter(progress)); }));
    }
    std::printf("import without progress %.2f s, with the window's progress reports %.2f s (%.2f %%), medians of %d\n",
                bench::median(bare), bench::median(reported),
                100.0 * (bench::median(reported) / bench::median(bare) - 1.0), runs);
    std::filesystem::remove_all(dir);
    return 0;
}

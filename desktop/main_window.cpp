#include "desktop/main_window.hpp"

#include "desktop/common/key_filter.hpp"
#include "desktop/common/latin_access_keys.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/file_drop.hpp"
#include "desktop/kept_catalogues.hpp"
#include "desktop/table/inventory_table_model.hpp"
#include "operations/failure_advice.hpp"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace ledvora {

namespace {

// The runner's view of the window: the status area shows the job, and while it runs the
// toolbar and the find are disabled and the cursor waits. Disabling the buttons moves the
// keyboard focus off the one that was pressed (into the table); it goes back when the job ends,
// unless the librarian moved it meanwhile, so that the keyboard goes on from the button.
JobView job_view(MainWindow& m)
{
    JobView view;
    view.show_busy = [&m, pressed = QPointer<QWidget>(), moved_to = QPointer<QWidget>()](bool busy) mutable {
        if (busy) {
            m.window->setCursor(Qt::WaitCursor);
            // The window's focus child, also while a dialog that just closed still holds the
            // activation.
            QWidget* focus = m.window->focusWidget();
            const auto& buttons = m.toolbar.buttons;
            pressed = std::find(buttons.begin(), buttons.end(), focus) != buttons.end() ? focus : nullptr;
        } else {
            m.window->unsetCursor();
            // A fill that failed half-way must not leave the table unpainted.
            m.table.view->setUpdatesEnabled(true);
        }
        enable_toolbar(m.toolbar, !busy);
        // The find stays as it was while a job runs; a load empties it when its rows come.
        enable_find(m.find, !busy);
        show_job_busy(m.status, busy, m.jobs.progress != nullptr);
        if (busy) {
            moved_to = m.window->focusWidget();
        } else if (pressed && m.window->focusWidget() == moved_to) {
            pressed->setFocus(Qt::OtherFocusReason);
        }
    };
    view.show_status = [&m](const std::string& text) { show_status(m.status, text); };
    view.show_progress = [&m](const ProgressSnapshot& progress) { show_job_progress(m.status, progress); };
    view.show_error = [&m](const std::string& text) { show_error(m.dialogs, text); };
    return view;
}

// Each action's button, its shortcut, and for a Cyrillic access key the Latin key of the same
// place (take_both_layout_keys).
void connect_actions(MainWindow& m, std::span<const ToolbarAction> actions)
{
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const ToolbarAction& action = actions[i];
        const auto act = [&m, run = action.run] { ledvora::run(m.jobs, [&m, run] { run(m); }); };
        QPushButton* button = m.toolbar.buttons[i];
        QObject::connect(button, &QPushButton::clicked, m.window.get(), act);
        std::vector<QKeySequence> keys = take_both_layout_keys(button);
        if (!action.shortcut.empty()) keys.emplace_back(qt_text(action.shortcut));
        for (const QKeySequence& sequence : keys) on_window_keys(m.window.get(), sequence, act);
    }
}

// Tab from any button of the toolbar goes on to the find field (the arrows go from button to
// button), from the find into the table, and Ctrl+Tab out of the table to the toolbar.
void connect_keyboard_path(MainWindow& m)
{
    for (QPushButton* button : m.toolbar.buttons) {
        new KeyFilter(button, [&m](QKeyEvent* key) {
            if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::NoModifier || !m.find.field->isEnabled()) {
                return false;
            }
            m.find.field->setFocus(Qt::TabFocusReason);
            return true;
        });
    }
}

void leave_table(MainWindow& m, bool forward)
{
    if (!forward) {
        m.find.field->setFocus(Qt::BacktabFocusReason);
        return;
    }
    for (QPushButton* button : m.toolbar.buttons) {
        if (button->isEnabled()) {
            button->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void connect_file_drop(MainWindow& m)
{
    // A source file dropped on the window loads as its button would.
    new FileDrop(
        m.window.get(), [&m](const std::filesystem::path& file) { return !m.jobs.busy && source_kind_of(file); },
        [&m](const std::filesystem::path& file) {
            // After the drop has returned: the drag's source program is not kept waiting on a
            // dialog the load may open.
            QTimer::singleShot(0, m.window.get(), [&m, file] {
                if (const std::optional<SourceKind> kind = source_kind_of(file)) {
                    run(m.jobs, [&m, kind, file] { load_file(load_parts(m), *kind, file); });
                }
            });
        });
}

// The catalogue the window shows has changed: named in the status area, its table in the table
// area (the keyboard with it, when it was in the list it was opened from). With none, the list
// of kept catalogues stands in the table's place, as at the start.
void show_catalogue_change(MainWindow& m)
{
    if (!m.loaded.db) {
        show_catalogue(m.status, "", "");
        if (m.table_area->currentWidget() == m.table_page) list_kept_catalogues(kept_parts(m));
        return;
    }
    std::optional<std::string> source;
    if (m.loaded.source) source = path_text(*m.loaded.source);
    show_catalogue(m.status, kept_name(*m.loaded.db, source), path_text(m.loaded.source.value_or(*m.loaded.db)));
    const bool from_list = m.kept.lines->hasFocus();
    m.table_area->setCurrentWidget(m.table_page);
    if (from_list) m.table.view->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void not_connected(const char* what)
{
    throw std::logic_error("није повезан део главног прозора: " + std::string(what));
}

LoadParts load_parts(MainWindow& main)
{
    return {main.dialogs, main.operations, main.jobs, main.table, main.find, main.loaded, main.catalogue_shown};
}

ExportParts export_parts(MainWindow& main)
{
    return {main.dialogs, main.operations,       main.jobs, main.loaded, main.choose_pdf_range,
            main.reload,  main.check_before_book};
}

RecordParts record_parts(MainWindow& main)
{
    return {main.window.get(), main.dialogs, main.operations, main.table, main.loaded, main.record_window, main.reload};
}

KeptParts kept_parts(MainWindow& main)
{
    return {load_parts(main), main.kept, main.table_area};
}

CheckParts check_parts(MainWindow& main)
{
    return {record_parts(main), export_parts(main), main.find, main.findings_window};
}

std::unique_ptr<MainWindow> assemble_main_window(NativeDialogs dialogs, DesktopOperations operations,
                                                 std::span<const ToolbarAction> actions)
{
    auto main = std::make_unique<MainWindow>();
    MainWindow& m = *main;
    m.operations = std::move(operations);
    m.window = std::make_unique<QWidget>();
    m.window->setWindowTitle(qt_text(WINDOW_TITLE));
    m.window->resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    m.dialogs = {m.window.get(), std::move(dialogs)};
    m.catalogue_shown = [&m] { show_catalogue_change(m); };
    m.reload = [&m] {
        if (m.loaded.db) open_kept_catalogue(load_parts(m), *m.loaded.db);
    };

    auto* root = new QVBoxLayout(m.window.get());
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    std::vector<ToolbarButton> buttons;
    for (const ToolbarAction& action : actions) buttons.push_back({action.label, action.access_key});
    build_toolbar(m.toolbar, m.window.get(), root, buttons);
    build_find_bar(m.find, m.window.get(), root,
                   {[&m](const std::string& text) {
                        try {
                            if (m.loaded.db) m.table_area->setCurrentWidget(m.table_page);
                            show_status(m.status, find_rows(m.table, text, m.jobs.status));
                        } catch (...) {
                            fail(m.jobs, std::current_exception());
                        }
                    },
                    [&m] {
                        if (m.loaded.db) m.table_area->setCurrentWidget(m.table_page);
                        if (m.table_area->currentWidget() != m.table_page) {
                            m.kept.lines->setFocus(Qt::ShortcutFocusReason);
                            return;
                        }
                        m.table.view->setFocus(Qt::ShortcutFocusReason);
                        if (!m.table.view->currentIndex().isValid() && m.table.model->rowCount() > 0) {
                            m.table.view->selectRow(0);
                        }
                    }});
    m.table_area = new QStackedWidget(m.window.get());
    root->addWidget(m.table_area, 1);
    m.table_page = new QWidget(m.table_area);
    auto* table_layout = new QVBoxLayout(m.table_page);
    table_layout->setContentsMargins(0, 0, 0, 0);
    build_inventory_table(
        m.table, m.window.get(), table_layout,
        {[&m] { return m.jobs.busy; },
         [&m](std::size_t position) { run(m.jobs, [&m, position] { show_row_record(record_parts(m), position); }); },
         [&m](std::exception_ptr failure) { fail(m.jobs, failure); }, [&m](bool forward) { leave_table(m, forward); }});
    m.table_area->addWidget(m.table_page);
    build_kept_list(
        m.kept, m.table_area, m.window.get(),
        {[&m](const std::filesystem::path& db) { run(m.jobs, [&m, db] { open_kept_catalogue(load_parts(m), db); }); },
         [&m](const std::filesystem::path& db) { run(m.jobs, [&m, db] { remove_kept_catalogue(kept_parts(m), db); }); },
         [&m] { leave_kept_list(kept_parts(m)); }});
    m.table_area->addWidget(m.kept.page);
    build_status_area(m.status, m.window.get(), root, INITIAL_STATUS, [&m] { ask_to_stop(m.jobs); });
    m.jobs.status = INITIAL_STATUS;
    m.jobs.scheduler = event_loop_scheduler(m.window.get());
    m.jobs.view = job_view(m);
    m.jobs.describe = failure_text_with_advice;
    m.check_before_book = [&m](const PrintOptions& options, std::function<void()> print) {
        ledvora::check_before_book(check_parts(m), options, std::move(print));
    };

    connect_actions(m, actions);
    connect_keyboard_path(m);
    connect_file_drop(m);
    // Nothing is loaded yet: the table area offers what was loaded before.
    list_kept_catalogues(kept_parts(m));
    return main;
}

}  // namespace ledvora

#include "desktop/main_window.hpp"

#include "base/failure.hpp"
#include "desktop/table/cell_tooltips.hpp"
#include "desktop/common/event_watcher.hpp"
#include "desktop/file_drop.hpp"
#include "desktop/export_flow.hpp"
#include "desktop/table/inventory_table_model.hpp"
#include "desktop/load_flow.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/table/sort_table_view.hpp"
#include "desktop/toolbar_flow.hpp"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QShortcut>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace ledvora {

namespace {

// Sizes the buttons' grid to the toolbar's width (or to what the grid needs, if more) and the
// toolbar to the grid's height.
void fit_toolbar_grid(MainWindow& main)
{
    QLayout* grid = main.toolbar_grid->layout();
    if (grid == nullptr) return;
    grid->activate();
    const int width = std::max(main.toolbar->width(), grid->minimumSize().width());
    const int height = grid->sizeHint().height();
    main.toolbar_grid->setGeometry(0, 0, width, height);
    main.toolbar->setFixedHeight(height);
}

}  // namespace

std::string with_access_key(std::string_view label, std::string_view key)
{
    const std::size_t at = label.find(key);
    if (at == std::string_view::npos) return std::string(label);
    return std::string(label.substr(0, at)) + "&" + std::string(label.substr(at));
}

void not_connected(const char* what)
{
    throw std::logic_error("није повезан део главног прозора: " + std::string(what));
}

void show_information(MainWindow& main, const std::string& title, const std::string& message)
{
    NativeDialogOptions options;
    options.title = title;
    options.message = message;
    centered_native_dialog(main.window.get(), main.dialogs.information, options);
}

std::string ask_information(MainWindow& main, const std::string& title, const std::string& message,
                            std::vector<std::string> choices)
{
    NativeDialogOptions options;
    options.title = title;
    options.message = message;
    options.choices = std::move(choices);
    return centered_native_dialog(main.window.get(), main.dialogs.information, options);
}

void find_rows(MainWindow& main, const std::string& text)
{
    const std::size_t shown = main.model->filter(text);
    if (!main.model->filtered()) {
        main.status_line->setText(qt_text(main.jobs.status));
        return;
    }
    main.status_line->setText(qt_text("Пронађено редова: " + std::to_string(shown) + " од " +
                                      std::to_string(main.model->line_count()) + "."));
}

void clear_find(MainWindow& main)
{
    const QSignalBlocker quiet(main.find);
    main.find->clear();
    main.model->filter("");
}

void show_row_record(MainWindow& main, std::size_t position)
{
    if (!main.db || position >= main.model->shown_count()) return;
    const std::optional<std::int64_t> record_id = main.model->shown_record_id(position);
    if (!record_id) return;
    const StoredRecord record = main.operations.record(*main.db, *record_id);
    const RecordView view = record.source_format == EXCEL_SOURCE_FORMAT
                                ? workbook_row_view(*record_id, main.model->shown_line(position))
                                : record_view(record);
    show_record_window(main.window.get(), main.record_window, view);
}

std::string ask_for_path(MainWindow& main, const NativeDialog& dialog, NativeDialogOptions options)
{
    return centered_native_dialog(main.window.get(), dialog, std::move(options));
}

void show_sort_indicator(MainWindow& main)
{
    QHeaderView* header = main.table->horizontalHeader();
    if (!main.sort_state.column) {
        header->setSortIndicatorShown(false);
        return;
    }
    header->setSortIndicatorShown(true);
    header->setSortIndicator(static_cast<int>(column_index(*main.sort_state.column)),
                             main.sort_state.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void sort_column(MainWindow& main, const std::string& column)
{
    if (!main.jobs.busy) {
        const bool descending = main.sort_state.column == column ? !main.sort_state.descending : false;
        sort_table_view(*main.model, column, descending);
        main.sort_state = {column, descending};
    }
    // The heading may have flipped its own arrow on the click; it shows the table's order.
    show_sort_indicator(main);
}

void layout_toolbar(MainWindow& main, std::optional<int> width)
{
    const std::optional<int> new_width = toolbar_layout_width(width, main.window->width(), main.toolbar_width);
    if (!new_width) return;
    main.toolbar_width = new_width;

    std::vector<int> natural_widths;
    for (QPushButton* button : main.buttons) natural_widths.push_back(button->sizeHint().width());
    const std::vector<GridCell> cells = toolbar_flow(natural_widths, *new_width);

    delete main.toolbar_grid->layout();
    auto* grid = new QGridLayout(main.toolbar_grid);
    // Margins and spacing together give every button 4 pixels left and right and 3 above and
    // below; a grid column is as wide as its widest button.
    grid->setContentsMargins(BUTTON_PAD_X, BUTTON_PAD_Y, BUTTON_PAD_X, BUTTON_PAD_Y);
    grid->setHorizontalSpacing(2 * BUTTON_PAD_X);
    grid->setVerticalSpacing(2 * BUTTON_PAD_Y);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    int last_column = 0;
    for (std::size_t i = 0; i < main.buttons.size(); ++i) {
        grid->addWidget(main.buttons[i], cells[i].row, cells[i].column, Qt::AlignLeft | Qt::AlignVCenter);
        last_column = std::max(last_column, cells[i].column);
    }
    // The columns keep to their buttons' widths; what is left of the row stays empty at the right.
    grid->setColumnStretch(last_column + 1, 1);
    for (QPushButton* button : main.buttons) button->show();
    fit_toolbar_grid(main);
}

std::unique_ptr<MainWindow> build_main_window(NativeDialogs dialogs, DesktopOperations operations)
{
    auto main = std::make_unique<MainWindow>();
    MainWindow& m = *main;
    m.dialogs = std::move(dialogs);
    m.operations = std::move(operations);

    m.window = std::make_unique<QWidget>();
    m.window->setWindowTitle(qt_text(WINDOW_TITLE));
    m.window->resize(WINDOW_WIDTH, WINDOW_HEIGHT);

    auto* root = new QVBoxLayout(m.window.get());
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m.toolbar = new QFrame(m.window.get());
    // The toolbar takes the window's width, whatever its buttons would like: it wraps instead.
    m.toolbar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* toolbar_area = new QVBoxLayout;
    toolbar_area->setContentsMargins(8, 8, 8, 8);
    toolbar_area->addWidget(m.toolbar);
    root->addLayout(toolbar_area);
    m.toolbar_grid = new QWidget(m.toolbar);
    for (std::size_t i = 0; i < m.buttons.size(); ++i) {
        m.buttons[i] = new QPushButton(qt_text(with_access_key(BUTTON_LABELS[i], BUTTON_ACCESS_KEYS[i])), m.toolbar_grid);
        m.buttons[i]->hide();
    }
    // The window stops narrowing where the widest button alone fills a row, so no button is
    // ever squeezed and cut.
    int widest = 0;
    for (QPushButton* button : m.buttons) widest = std::max(widest, button->sizeHint().width());
    m.toolbar->setMinimumWidth(widest + 2 * BUTTON_PAD_X);

    // The find: one line under the toolbar, seen without knowing its shortcut.
    auto* find_row = new QHBoxLayout;
    find_row->setContentsMargins(8, 0, 8, 6);
    find_row->setSpacing(6);
    auto* find_label = new QLabel(qt_text(with_access_key(FIND_LABEL, "П")), m.window.get());
    m.find = new QLineEdit(m.window.get());
    m.find->setPlaceholderText(qt_text(FIND_HINT));
    m.find->setClearButtonEnabled(true);
    find_label->setBuddy(m.find);
    find_row->addWidget(find_label);
    find_row->addWidget(m.find, 1);
    root->addLayout(find_row);

    m.table = new QTableView(m.window.get());
    m.model = new InventoryTableModel(m.table);
    m.table->setModel(m.model);
    m.table->verticalHeader()->hide();
    // Every line is one text line high; a fixed height keeps hundreds of thousands of lines cheap.
    m.table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int line_height = m.table->fontMetrics().height() + 6;
    m.table->verticalHeader()->setMinimumSectionSize(line_height);
    m.table->verticalHeader()->setDefaultSectionSize(line_height);
    m.table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m.table->setWordWrap(false);
    m.table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m.table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHeaderView* header = m.table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(false);
    for (std::size_t i = 0; i < COLUMN_COUNT; ++i) {
        header->resizeSection(static_cast<int>(i), COLUMN_TABLE[i].table_width);
    }
    root->addWidget(m.table, 1);

    m.status_line = new QLabel(qt_text(INITIAL_STATUS), m.window.get());
    m.status_line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m.status_line->setContentsMargins(8, 6, 8, 6);
    // A long status (a path) is cut at the window's edge; it never makes the window wider.
    m.status_line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Beside the status, while a job runs: how far it is, and the control that stops it.
    m.progress_bar = new QProgressBar(m.window.get());
    m.progress_bar->setFixedWidth(280);
    m.progress_bar->setTextVisible(true);
    m.progress_bar->hide();
    m.stop_button = new QPushButton(qt_text(with_access_key(STOP_LABEL, "О")), m.window.get());
    m.stop_button->setAutoDefault(false);
    m.stop_button->hide();
    auto* status_row = new QHBoxLayout;
    status_row->setContentsMargins(0, 0, 8, 0);
    status_row->setSpacing(6);
    status_row->addWidget(m.status_line, 1);
    status_row->addWidget(m.progress_bar);
    status_row->addWidget(m.stop_button);
    root->addLayout(status_row);
    m.jobs.status = INITIAL_STATUS;

    m.jobs.scheduler = event_loop_scheduler(m.window.get());
    // Disabling the buttons moves the keyboard focus off the one that was pressed (into the
    // table). It goes back when the job ends, unless the librarian moved it meanwhile, so that
    // the keyboard goes on from the button.
    m.jobs.view.show_busy = [&m, pressed = QPointer<QWidget>(), moved_to = QPointer<QWidget>()](bool busy) mutable {
        if (busy) {
            m.window->setCursor(Qt::WaitCursor);
            // The window's focus child, also while a dialog that just closed still holds the
            // activation.
            QWidget* focus = m.window->focusWidget();
            pressed = std::find(m.buttons.begin(), m.buttons.end(), focus) != m.buttons.end() ? focus : nullptr;
        } else {
            m.window->unsetCursor();
            // A fill that failed half-way must not leave the table unpainted.
            m.table->setUpdatesEnabled(true);
        }
        for (QPushButton* button : m.buttons) button->setEnabled(!busy);
        // The find stays as it was while a job runs; a load empties it when its rows come.
        m.find->setEnabled(!busy);
        m.progress_bar->setVisible(busy && m.jobs.progress);
        m.stop_button->setVisible(busy && m.jobs.progress);
        if (busy) {
            m.progress_bar->setRange(0, 0);
            m.progress_bar->setFormat(QString());
            m.stop_button->setEnabled(true);
        }
        if (busy) {
            moved_to = m.window->focusWidget();
        } else if (pressed && m.window->focusWidget() == moved_to) {
            pressed->setFocus(Qt::OtherFocusReason);
        }
    };
    m.jobs.view.show_status = [&m](const std::string& text) { m.status_line->setText(qt_text(text)); };
    m.jobs.view.show_progress = [&m](const ProgressSnapshot& progress) {
        if (progress.fraction) {
            m.progress_bar->setRange(0, 1000);
            m.progress_bar->setValue(static_cast<int>(*progress.fraction * 1000.0));
        } else {
            // Nothing to measure against: the bar moves to and fro, and the count says how far.
            m.progress_bar->setRange(0, 0);
        }
        m.progress_bar->setFormat(qt_text(progress_text(progress.label, {progress.done, progress.fraction})));
        m.stop_button->setEnabled(progress.stoppable);
    };
    m.jobs.view.show_error = [&m](const std::string& text) {
        NativeDialogOptions options;
        options.title = "Грешка";
        options.message = text;
        centered_native_dialog(m.window.get(), m.dialogs.error, options);
    };

    const std::array<std::function<void()>, 7> actions = {
        [&m] { load(m, SourceKind::Iso); },
        [&m] { load(m, SourceKind::Mst); },
        [&m] { export_to(m, ExportKind::Excel); },
        [&m] { load(m, SourceKind::Excel); },
        [&m] { export_to(m, ExportKind::Pdf); },
        [&m] { m.show_help(HelpKind::Instructions); },
        [&m] { m.show_help(HelpKind::About); },
    };
    for (std::size_t i = 0; i < m.buttons.size(); ++i) {
        QObject::connect(m.buttons[i], &QPushButton::clicked, m.window.get(),
                         [&m, action = actions[i]] { run(m.jobs, action); });
    }
    QObject::connect(m.stop_button, &QPushButton::clicked, m.window.get(), [&m] { ask_to_stop(m.jobs); });
    QObject::connect(m.find, &QLineEdit::textChanged, m.window.get(), [&m](const QString& text) {
        try {
            find_rows(m, utf8_text(text));
        } catch (...) {
            fail(m.jobs, std::current_exception());
        }
    });
    // Escape empties the find; Enter or the down arrow go on to the rows found.
    auto* clear = new QShortcut(QKeySequence(Qt::Key_Escape), m.find);
    clear->setContext(Qt::WidgetShortcut);
    QObject::connect(clear, &QShortcut::activated, m.find, &QLineEdit::clear);
    const auto to_table = [&m] {
        m.table->setFocus(Qt::ShortcutFocusReason);
        if (!m.table->currentIndex().isValid() && m.model->rowCount() > 0) m.table->selectRow(0);
    };
    QObject::connect(m.find, &QLineEdit::returnPressed, m.window.get(), to_table);
    auto* down = new QShortcut(QKeySequence(Qt::Key_Down), m.find);
    down->setContext(Qt::WidgetShortcut);
    QObject::connect(down, &QShortcut::activated, m.window.get(), to_table);
    auto* find_key = new QShortcut(QKeySequence::Find, m.window.get());
    QObject::connect(find_key, &QShortcut::activated, m.window.get(), [&m] {
        m.find->setFocus(Qt::ShortcutFocusReason);
        m.find->selectAll();
    });
    auto* help_key = new QShortcut(QKeySequence::HelpContents, m.window.get());
    QObject::connect(help_key, &QShortcut::activated, m.window.get(),
                     [&m] { run(m.jobs, [&m] { m.show_help(HelpKind::Instructions); }); });

    // Enter or a double click on a row: the record it came from.
    m.table->setItemDelegate(new CutCellTooltips(m.table));
    QObject::connect(m.table, &QAbstractItemView::activated, m.window.get(), [&m](const QModelIndex& index) {
        if (!index.isValid()) return;
        run(m.jobs, [&m, row = static_cast<std::size_t>(index.row())] { show_row_record(m, row); });
    });

    // A source file dropped on the window loads as its button would.
    new FileDrop(
        m.window.get(), [&m](const std::filesystem::path& file) { return !m.jobs.busy && source_kind_of(file); },
        [&m](const std::filesystem::path& file) {
            // After the drop has returned: the drag's source program is not kept waiting on a
            // dialog the load may open.
            QTimer::singleShot(0, m.window.get(), [&m, file] {
                if (const std::optional<SourceKind> kind = source_kind_of(file)) {
                    run(m.jobs, [&m, kind, file] { load_file(m, *kind, file); });
                }
            });
        });

    QObject::connect(header, &QHeaderView::sectionClicked, m.window.get(), [&m](int section) {
        if (section < 0 || section >= static_cast<int>(COLUMN_COUNT)) return;
        try {
            sort_column(m, std::string(COLUMNS[static_cast<std::size_t>(section)]));
        } catch (...) {
            fail(m.jobs, std::current_exception());
        }
    });

    new EventWatcher(m.toolbar, QEvent::Resize, [&m](QEvent* event) {
        layout_toolbar(m, static_cast<QResizeEvent*>(event)->size().width());
        fit_toolbar_grid(m);
    });
    QTimer::singleShot(0, m.window.get(), [&m] { layout_toolbar(m); });
    return main;
}

}  // namespace ledvora

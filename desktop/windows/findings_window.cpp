/*
 * Builds a top-level window around a table of check results and keeps it reusable for later
 * checks. show_findings_window makes the window when the caller's QPointer is empty and otherwise
 * refills the one it points to. show_view carries the data, setting the two labels and handing the
 * findings to the table model; the constructor has already wired the table and buttons to the
 * callbacks in `calls_`. Closing destroys the window, which empties that QPointer, so the next
 * call starts afresh.
 */
#include "desktop/windows/findings_window.hpp"

#include "desktop/common/qt_text.hpp"
#include "desktop/common/latin_access_keys.hpp"
#include "desktop/placement/dialog_placement.hpp"
#include "desktop/table/cell_tooltips.hpp"
#include "desktop/windows/findings_table_model.hpp"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace ledvora {

namespace {

// The columns' widths: kind, number, record, title; the detail takes the rest.
constexpr int COLUMN_WIDTHS[] = {210, 140, 70, 300};

}  // namespace

FindingsWindow::FindingsWindow(QWidget* main_window, FindingsCalls calls)
    : QWidget(main_window, Qt::Window), calls_(std::move(calls))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(qt_text(FINDINGS_WINDOW_TITLE));
    resize(FINDINGS_WIDTH, FINDINGS_HEIGHT);

    heading = new QLabel(this);
    heading->setWordWrap(true);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    counts = new QLabel(this);
    counts->setWordWrap(true);
    counts->setTextInteractionFlags(Qt::TextSelectableByMouse);

    table = new QTableView(this);
    model = new FindingsTableModel(table);
    table->setModel(model);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->setAlternatingRowColors(true);
    table->setItemDelegate(new CutCellTooltips(table));
    QHeaderView* header = table->horizontalHeader();
    for (int column = 0; column < static_cast<int>(std::size(COLUMN_WIDTHS)); ++column) {
        // The model is already set at this point, since a header ignores widths for columns it
        // does not have yet.
        header->resizeSection(column, COLUMN_WIDTHS[column]);
    }
    header->setStretchLastSection(true);
    // The check's order until a heading is clicked.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the column the indicator names, so the indicator has to
    // be cleared first.
    table->setSortingEnabled(true);

    save_button = new QPushButton(qt_text("Сачувај у &Excel"), this);
    close_button = new QPushButton(qt_text("&Затвори"), this);
    save_button->setAutoDefault(false);
    close_button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(save_button);
    buttons->addSpacing(8);
    buttons->addWidget(close_button);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(heading);
    layout->addWidget(counts);
    layout->addWidget(table, 1);
    layout->addLayout(buttons);

    connect(table, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid() && calls_.show) calls_.show(model->finding_at(index.row()), db_);
    });
    connect(save_button, &QPushButton::clicked, this, [this] {
        if (calls_.save) calls_.save(model->findings());
    });
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    add_latin_access_keys(this);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void FindingsWindow::closeEvent(QCloseEvent* event)
{
    // Done while this window still exists; once the base class accepts the event, WA_DeleteOnClose
    // has it destroyed.
    return_keyboard_to_owner(this);
    QWidget::closeEvent(event);
}

void FindingsWindow::show_view(FindingsView view)
{
    // Kept for the `show` callback, so that a finding activated later goes out with the path of
    // its own check.
    db_ = std::move(view.db);
    // Both labels read view.findings, so they are set before the vector is moved into the model
    // below.
    heading->setText(qt_text(findings_heading(view.scope, view.findings.size())));
    counts->setText(qt_text(findings_per_kind_text(view.findings)));
    // A reused window may still carry the sort mark of a heading clicked for the previous check.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    model->set_findings(std::move(view.findings));
    if (model->rowCount() > 0) table->selectRow(0);
}

std::string findings_heading(const std::string& scope, std::size_t count)
{
    return "Провера " + scope + ": " + counted(static_cast<std::int64_t>(count), FINDINGS) + ".";
}

// `calls` is used only when a window is made; an open one keeps the callbacks it was made with.
void show_findings_window(QWidget* main_window, QPointer<FindingsWindow>& open, FindingsView view, FindingsCalls calls)
{
    if (!open) {
        open = new FindingsWindow(main_window, std::move(calls));
        open->show_view(std::move(view));
        center_window(main_window, open);
        open->show();
    } else {
        open->show_view(std::move(view));
        // Clearing just the minimized bit leaves a maximized window maximized when it comes back.
        if (open->isMinimized()) open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
        open->raise();
    }
    open->activateWindow();
    // show_view has selected the first row, if there is one, so with the focus here the arrow keys
    // and Enter work at once.
    open->table->setFocus();
}

}  // namespace ledvora

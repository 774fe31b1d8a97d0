/*
 * Lays out a RecordView as a bold heading over a flat list in a window of its own, and copies
 * lines of that list to the clipboard. show_record_window keeps to one window through the caller's
 * QPointer: closing deletes the window, the pointer then reads null, and the next call builds a
 * new one. show_view replaces the whole content, so one window can serve record after record. The
 * view itself is not kept; copying reads the texts back from the list items.
 */
#include "desktop/windows/record_window.hpp"

#include "desktop/placement/dialog_placement.hpp"
#include "desktop/common/key_filter.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/common/row_copy.hpp"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace ledvora {

namespace {

// Asks for every column of the list, so a line with fewer texts gives empty strings at its end and
// the copied lines keep the same number of cells.
std::vector<std::string> texts_of(const QTreeWidgetItem* item, int columns)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(std::max(columns, 0)));
    for (int c = 0; c < columns; ++c) texts.push_back(utf8_text(item->text(c)));
    return texts;
}

}  // namespace

RecordWindow::RecordWindow(QWidget* main_window) : QWidget(main_window, Qt::Window)
{
    // Deletion on closing is what sets the caller's QPointer to null; a window that was only
    // hidden would still be taken for the open one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(qt_text(RECORD_WINDOW_TITLE));
    resize(RECORD_WIDTH, RECORD_HEIGHT);

    heading = new QLabel(this);
    heading->setWordWrap(true);
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    lines = new QTreeWidget(this);
    lines->setRootIsDecorated(false);
    lines->setAlternatingRowColors(true);
    lines->setUniformRowHeights(true);
    lines->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lines->setWordWrap(false);

    close_button = new QPushButton(qt_text("Затвори"), this);
    close_button->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(heading);
    layout->addWidget(lines, 1);
    layout->addWidget(close_button, 0, Qt::AlignHCenter);

    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    // The list's own answer to the copy key would take the current cell alone, so the key is
    // handled here with the text of copied_lines.
    new KeyFilter(lines, [this](QKeyEvent* key) {
        if (!key->matches(QKeySequence::Copy)) return false;
        QApplication::clipboard()->setText(qt_text(copied_lines()));
        return true;
    });
    // A plain QWidget does not close on Escape as a QDialog does; the window context makes the key
    // work whichever child has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void RecordWindow::show_view(const RecordView& view)
{
    heading->setText(qt_text(view.heading));
    // clear() deletes the items but leaves the header, so the column count is set anew: a source
    // record has four columns, a workbook row two.
    lines->clear();
    QStringList columns;
    for (const std::string& column : view.columns) columns << qt_text(column);
    lines->setColumnCount(static_cast<int>(columns.size()));
    lines->setHeaderLabels(columns);
    QList<QTreeWidgetItem*> items;
    // Each line must hold at least one text, because the tooltip is set from the last one.
    for (const std::vector<std::string>& line : view.lines) {
        QStringList texts;
        for (const std::string& text : line) texts << qt_text(text);
        auto* item = new QTreeWidgetItem(texts);
        // A long value stays readable in full where the column cuts it.
        item->setToolTip(static_cast<int>(texts.size()) - 1, texts.back());
        items.append(item);
    }
    // The items are made without a parent and handed over in one call, after which the list owns
    // them.
    lines->addTopLevelItems(items);
    // The narrow columns fit their texts; the last one, the content, takes the rest.
    for (int c = 0; c + 1 < lines->columnCount(); ++c) lines->resizeColumnToContents(c);
    lines->header()->setStretchLastSection(true);
    if (!items.isEmpty()) lines->setCurrentItem(items.front());
}

void RecordWindow::closeEvent(QCloseEvent* event)
{
    return_keyboard_to_owner(this);
    QWidget::closeEvent(event);
}

std::string RecordWindow::copied_lines() const
{
    std::vector<int> selected;
    // selectedItems() promises no order by position, so the indexes are sorted: lines picked as 4,
    // then 2, are copied as 2, then 4.
    for (QTreeWidgetItem* item : lines->selectedItems()) selected.push_back(lines->indexOfTopLevelItem(item));
    std::sort(selected.begin(), selected.end());
    const int columns = lines->columnCount();
    if (selected.size() <= 1) {
        const QTreeWidgetItem* current = lines->currentItem();
        const int column = lines->currentColumn();
        // Without a current cell the column is -1 and the copied text is empty.
        return current && column >= 0 ? utf8_text(current->text(column)) : std::string();
    }
    std::string text;
    append_copied_line(text, std::span<const std::string>(texts_of(lines->headerItem(), columns)));
    for (const int line : selected) {
        append_copied_line(text, std::span<const std::string>(texts_of(lines->topLevelItem(line), columns)));
    }
    return text;
}

void show_record_window(QWidget* main_window, QPointer<RecordWindow>& open, const RecordView& view)
{
    if (!open) {
        open = new RecordWindow(main_window);
        // Filled and centred before show(), so that the window does not appear empty or jump.
        open->show_view(view);
        center_window(main_window, open);
        open->show();
    } else {
        open->show_view(view);
        // Clears the minimized flag alone, so a window that was maximized before comes back
        // maximized.
        if (open->isMinimized()) open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
        open->raise();
    }
    open->activateWindow();
    // The copy key is watched on the list, so the list needs the focus for it to work at once.
    open->lines->setFocus();
}

}  // namespace ledvora

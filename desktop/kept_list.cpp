/*
 * Shows kept databases as lines under a heading and turns activation, Delete and Escape into the
 * calls it was given. A line does not carry its path: its position in the tree is its index in
 * `shown`, so the two have to change together, as they do in show_kept_list. build_kept_list must
 * run first, since the other functions use the widgets it creates.
 */
#include "desktop/kept_list.hpp"

#include "desktop/common/key_filter.hpp"
#include "desktop/common/qt_text.hpp"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>

namespace ledvora {

namespace {

constexpr const char* COLUMN_LABELS[] = {"Извор", "Фолдер", "Учитано", "Редова", "Величина"};
// Runs parallel to the labels, whose count drives the loop that reads it: a new column needs a
// width here and a text in show_kept_list, and one put before the last two also moves the
// right-aligned columns 3 and 4.
constexpr int COLUMN_WIDTHS[] = {260, 420, 130, 90, 90};

std::optional<std::filesystem::path> kept_at(const KeptList& list, QTreeWidgetItem* item)
{
    // A tree without lines has no current item, so null is an ordinary case here.
    if (item == nullptr) return std::nullopt;
    const int at = list.lines->indexOfTopLevelItem(item);
    if (at < 0 || static_cast<std::size_t>(at) >= list.shown.size()) return std::nullopt;
    // The path is handed out as a copy, because a caller acting on it may replace `shown`, as
    // happens when a removal lists the catalogues again.
    return list.shown[static_cast<std::size_t>(at)].db;
}

}  // namespace

void build_kept_list(KeptList& list, QWidget* parent, QWidget* window, const KeptCalls& calls)
{
    list.page = new QWidget(parent);
    auto* layout = new QVBoxLayout(list.page);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(6);
    list.heading = new QLabel(list.page);
    list.heading->setWordWrap(true);
    list.lines = new QTreeWidget(list.page);
    list.lines->setRootIsDecorated(false);
    // Lets the view measure one row and use its height for the others.
    list.lines->setUniformRowHeights(true);
    list.lines->setAlternatingRowColors(true);
    list.lines->setSelectionMode(QAbstractItemView::SingleSelection);
    list.lines->setWordWrap(false);
    QStringList labels;
    for (const char* label : COLUMN_LABELS) labels << qt_text(label);
    list.lines->setHeaderLabels(labels);
    for (int c = 0; c < labels.size(); ++c) list.lines->header()->resizeSection(c, COLUMN_WIDTHS[c]);
    list.lines->header()->setStretchLastSection(false);
    layout->addWidget(list.heading);
    layout->addWidget(list.lines, 1);
    // With no lines to show, the heading stays at the top.
    layout->addStretch(0);

    // `list` is captured by reference here and in the key filter, so it must outlive both
    // handlers; the calls are copied, so `calls` itself need not. With `window` as the context,
    // the connection ends when the window is destroyed.
    QObject::connect(list.lines, &QTreeWidget::itemActivated, window,
                     [&list, open = calls.open](QTreeWidgetItem* item, int) {
                         if (const auto db = kept_at(list, item)) open(*db);
                     });
    new KeyFilter(list.lines, [&list, remove = calls.remove, leave = calls.leave](QKeyEvent* key) {
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            // Delete counts as handled even when no line is current; with a modifier held it is
            // left to the tree.
            if (const auto db = current_kept(list)) remove(*db);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            leave();
            return true;
        }
        return false;
    });
}

void show_kept_list(KeptList& list, std::vector<KeptCatalogue> kept)
{
    // Stored first, because the heading, the visibility and the lines below are all derived from
    // `shown`.
    list.shown = std::move(kept);
    list.lines->clear();
    list.heading->setText(qt_text(list.shown.empty() ? NO_KEPT_HEADING : KEPT_HEADING));
    list.lines->setVisible(!list.shown.empty());
    QList<QTreeWidgetItem*> items;
    for (const KeptCatalogue& catalogue : list.shown) {
        const KeptLine line = kept_line(catalogue);
        // The texts stand in the order of COLUMN_LABELS.
        auto* item = new QTreeWidgetItem(QStringList{qt_text(line.source), qt_text(line.folder), qt_text(line.loaded),
                                                     qt_text(line.rows), qt_text(line.size)});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        // Why it cannot be read, or where its source and its database are.
        const QString tip = qt_text(catalogue.facts ? catalogue.facts->source_path.value_or(line.source) +
                                                          "\nSQLite: " + path_text(catalogue.db)
                                                    : catalogue.failure);
        // Tool tips belong to single columns, so each one gets the text and it appears anywhere
        // along the line.
        for (int c = 0; c < item->columnCount(); ++c) item->setToolTip(c, tip);
        items.append(item);
    }
    list.lines->addTopLevelItems(items);
    // Gives Enter and Delete a line to act on as soon as the list has the keyboard.
    if (!items.isEmpty()) list.lines->setCurrentItem(items.front());
}

std::optional<std::filesystem::path> current_kept(const KeptList& list)
{
    return kept_at(list, list.lines->currentItem());
}

}  // namespace ledvora

/*
 * Sets up the view of the inventory rows and turns what the user does in it into callbacks, copies
 * or sorts. Building comes first: the other functions use the view and model it stores in the
 * InventoryTable, and the key and heading handlers keep a reference to that struct, which has to
 * live as long as they can run. A heading click goes through sort_column, which changes the
 * model's order, then sort_state, then the arrow. Copying reads the selection as positions in the
 * view, so its lines follow the last sort.
 */
#include "desktop/inventory_table.hpp"

#include "desktop/common/key_filter.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/common/row_copy.hpp"
#include "desktop/table/cell_tooltips.hpp"
#include "desktop/table/inventory_table_model.hpp"
#include "desktop/table/sort_table_view.hpp"
#include "inventory/columns.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>
#include <utility>
#include <vector>

namespace ledvora {

namespace {

// The heading of a column whose line is selected is drawn in bold; the column is at least as
// wide as that heading with its sort arrow, so that its text is never cut ("Инвентарни број"
// needs a little more than its 110 pixels at 100 %).
int bold_heading_width(const QHeaderView* header, std::size_t column)
{
    QStyleOptionHeader option;
    // initFrom also sets the header's normal font metrics, so the bold ones have to be assigned
    // after it.
    option.initFrom(header);
    QFont bold = header->font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    option.text = header->model()->headerData(static_cast<int>(column), Qt::Horizontal).toString();
    // Either direction would do; naming one lets the style count the arrow's room in the width.
    option.sortIndicator = QStyleOptionHeader::SortDown;
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
}

// The positions of the selected lines as ascending runs [first, last].
std::vector<std::pair<int, int>> selected_runs(const QItemSelectionModel& selection)
{
    // A selection may hold several ranges in no fixed order. Sorting them and joining those that
    // overlap or touch yields each line once: (5,7), (0,2), (3,4) becomes (0,7).
    std::vector<std::pair<int, int>> runs;
    for (const QItemSelectionRange& range : selection.selection()) runs.emplace_back(range.top(), range.bottom());
    std::sort(runs.begin(), runs.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& run : runs) {
        if (!merged.empty() && run.first <= merged.back().second + 1) {
            // A range may lie inside the one before it: (0,9) followed by (2,4) has to stay (0,9),
            // so the larger end is kept.
            merged.back().second = std::max(merged.back().second, run.second);
        } else {
            merged.push_back(run);
        }
    }
    return merged;
}

bool table_key(InventoryTable& table, const std::function<void(bool)>& leave, QKeyEvent* key)
{
    if (key->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(qt_text(copied_selection(table)));
        return true;
    }
    // Tab moves between the cells; with Ctrl it goes on to the next part of the window.
    const bool control = key->modifiers().testFlag(Qt::ControlModifier);
    if (control && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        // Qt reports Shift+Tab as Backtab, so either that key or the Shift modifier means
        // backward.
        leave(key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier));
        return true;
    }
    return false;
}

}  // namespace

void build_inventory_table(InventoryTable& table, QWidget* window, QBoxLayout* root, const TableCalls& calls)
{
    table.view = new QTableView(window);
    table.model = new InventoryTableModel(table.view);
    QTableView* view = table.view;
    // The model has to be set before the widths are computed below: bold_heading_width reads the
    // labels through the header's model.
    view->setModel(table.model);
    view->verticalHeader()->hide();
    // Every line is one text line high; a fixed height keeps hundreds of thousands of lines cheap.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int line_height = view->fontMetrics().height() + 6;
    view->verticalHeader()->setMinimumSectionSize(line_height);
    view->verticalHeader()->setDefaultSectionSize(line_height);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setWordWrap(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHeaderView* header = view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(false);
    for (std::size_t i = 0; i < COLUMN_COUNT; ++i) {
        header->resizeSection(static_cast<int>(i),
                              std::max(COLUMN_TABLE[i].table_width, bold_heading_width(header, i)));
    }
    root->addWidget(view, 1);

    view->setItemDelegate(new CutCellTooltips(view));
    // The callbacks are copied into the handlers, so `calls` need not outlive this function;
    // `table` is held by reference.
    new KeyFilter(view, [&table, leave = calls.leave](QKeyEvent* key) { return table_key(table, leave, key); });
    QObject::connect(view, &QAbstractItemView::activated, window, [open = calls.open](const QModelIndex& index) {
        if (index.isValid()) open(static_cast<std::size_t>(index.row()));
    });
    QObject::connect(header, &QHeaderView::sectionClicked, window,
                     [&table, busy = calls.busy, fail = calls.fail](int section) {
                         if (section < 0 || section >= static_cast<int>(COLUMN_COUNT)) return;
                         // An exception must not pass through Qt's signal delivery, so a failed
                         // sort is handed on as an exception_ptr. busy() is asked at each click,
                         // not once at building.
                         try {
                             sort_column(table, std::string(COLUMNS[static_cast<std::size_t>(section)]), busy());
                         } catch (...) {
                             fail(std::current_exception());
                         }
                     });
}

void show_sort_indicator(InventoryTable& table)
{
    QHeaderView* header = table.view->horizontalHeader();
    if (!table.sort_state.column) {
        header->setSortIndicatorShown(false);
        return;
    }
    header->setSortIndicatorShown(true);
    header->setSortIndicator(static_cast<int>(column_index(*table.sort_state.column)),
                             table.sort_state.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void sort_column(InventoryTable& table, const std::string& column, bool busy)
{
    if (!busy) {
        // From an unsorted table, clicks on A, A, A, B give A ascending, descending, ascending,
        // then B ascending; no click leads back to unsorted.
        const bool descending = table.sort_state.column == column ? !table.sort_state.descending : false;
        sort_table_view(*table.model, column, descending);
        // Recorded only once the sort has returned, so one that throws leaves the previous column
        // and direction in place.
        table.sort_state = {column, descending};
    }
    // The heading may have flipped its own arrow on the click; it shows the table's order.
    show_sort_indicator(table);
}

std::string copied_selection(const InventoryTable& table)
{
    const InventoryTableModel& model = *table.model;
    const std::vector<std::pair<int, int>> runs = selected_runs(*table.view->selectionModel());
    std::size_t selected = 0;
    // Both ends of a run are included: (2,4) and (7,7) make 3 + 1 = 4 lines.
    for (const auto& [first, last] : runs) selected += static_cast<std::size_t>(last - first + 1);
    if (selected <= 1) {
        // The text comes from the current cell, not from the selection, so it may lie outside the
        // one selected line. Without a current cell, or with one past the shown lines, it is
        // empty.
        const QModelIndex current = table.view->currentIndex();
        if (!current.isValid() || static_cast<std::size_t>(current.row()) >= model.shown_count()) return {};
        return std::string(
            model.shown_cells(static_cast<std::size_t>(current.row()))[static_cast<std::size_t>(current.column())]);
    }
    std::string text;
    append_copied_line(text, std::span<const std::string_view>(LABELS));
    for (const auto& [first, last] : runs) {
        for (int position = first; position <= last; ++position) {
            // This leaves the current run only; the runs ascend, so later ones stop at their first
            // position.
            if (static_cast<std::size_t>(position) >= model.shown_count()) break;
            const RowCells cells = model.shown_cells(static_cast<std::size_t>(position));
            append_copied_line(text, std::span<const std::string_view>(cells));
        }
    }
    return text;
}

}  // namespace ledvora

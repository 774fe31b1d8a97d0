#include "desktop/inventory_table.hpp"

#include "desktop/table/cell_tooltips.hpp"
#include "desktop/table/inventory_table_model.hpp"
#include "desktop/table/sort_table_view.hpp"
#include "inventory/columns.hpp"

#include <QBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>

namespace ledvora {

namespace {

// The heading of a column whose line is selected is drawn in bold; the column is at least as
// wide as that heading with its sort arrow, so that its text is never cut ("Инвентарни број"
// needs a little more than its 110 pixels at 100 %).
int bold_heading_width(const QHeaderView* header, std::size_t column)
{
    QStyleOptionHeader option;
    option.initFrom(header);
    QFont bold = header->font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    option.text = header->model()->headerData(static_cast<int>(column), Qt::Horizontal).toString();
    option.sortIndicator = QStyleOptionHeader::SortDown;
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
}

}  // namespace

void build_inventory_table(InventoryTable& table, QWidget* window, QBoxLayout* root, TableCalls calls)
{
    table.view = new QTableView(window);
    table.model = new InventoryTableModel(table.view);
    QTableView* view = table.view;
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
        header->resizeSection(static_cast<int>(i), std::max(COLUMN_TABLE[i].table_width, bold_heading_width(header, i)));
    }
    root->addWidget(view, 1);

    view->setItemDelegate(new CutCellTooltips(view));
    QObject::connect(view, &QAbstractItemView::activated, window, [open = calls.open](const QModelIndex& index) {
        if (index.isValid()) open(static_cast<std::size_t>(index.row()));
    });
    QObject::connect(header, &QHeaderView::sectionClicked, window,
                     [&table, busy = calls.busy, fail = calls.fail](int section) {
                         if (section < 0 || section >= static_cast<int>(COLUMN_COUNT)) return;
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
        const bool descending = table.sort_state.column == column ? !table.sort_state.descending : false;
        sort_table_view(*table.model, column, descending);
        table.sort_state = {column, descending};
    }
    // The heading may have flipped its own arrow on the click; it shows the table's order.
    show_sort_indicator(table);
}

}  // namespace ledvora

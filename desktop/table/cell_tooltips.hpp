#pragma once
// A table cell whose text the column cuts off shows its whole text as a tooltip; a cell shown in
// full shows none.
#include <QStyledItemDelegate>

namespace ledvora {

class CutCellTooltips : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

}  // namespace ledvora

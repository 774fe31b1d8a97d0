#include "desktop/table/cell_tooltips.hpp"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace ledvora {

bool CutCellTooltips::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    if (event == nullptr || event->type() != QEvent::ToolTip || !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // What the cell would need to show its text whole, margins included, against what it has.
    if (sizeHint(cell, index).width() > option.rect.width()) {
        QToolTip::showText(event->globalPos(), cell.text, view, option.rect);
    } else {
        QToolTip::hideText();
    }
    return true;
}

}  // namespace ledvora

#include "desktop/inventory_table_model.hpp"

#include "desktop/qt_text.hpp"

#include <algorithm>
#include <stdexcept>

namespace ledvora {

std::size_t column_index(std::string_view column)
{
    const auto found = std::find(COLUMNS.begin(), COLUMNS.end(), column);
    if (found == COLUMNS.end()) throw std::invalid_argument("unknown column key " + std::string(column));
    return static_cast<std::size_t>(found - COLUMNS.begin());
}

int InventoryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_);
}

int InventoryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(COLUMN_COUNT);
}

QVariant InventoryTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    if (row >= shown_ || column >= COLUMN_COUNT) return {};
    return qt_text(rows_[row][column]);
}

QVariant InventoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section < 0 || section >= static_cast<int>(COLUMN_COUNT)) return {};
    return qt_text(LABELS[static_cast<std::size_t>(section)]);
}

void InventoryTableModel::hold(std::vector<InventoryRow> rows)
{
    if (rows_.size() == shown_ && shown_ == 0) {
        rows_ = std::move(rows);
        return;
    }
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

std::size_t InventoryTableModel::show_held(std::size_t count)
{
    const std::size_t n = std::min(count, held_count());
    if (n == 0) return 0;
    beginInsertRows({}, static_cast<int>(shown_), static_cast<int>(shown_ + n) - 1);
    shown_ += n;
    endInsertRows();
    return n;
}

void InventoryTableModel::append_line(InventoryRow line)
{
    const int at = static_cast<int>(shown_);
    beginInsertRows({}, at, at);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(shown_), std::move(line));
    ++shown_;
    endInsertRows();
}

void InventoryTableModel::remove_all()
{
    beginResetModel();
    std::vector<InventoryRow>().swap(rows_);
    shown_ = 0;
    endResetModel();
}

const std::string& InventoryTableModel::cell(std::size_t line, std::string_view column) const
{
    if (line >= shown_) throw std::out_of_range("line position outside the table");
    return rows_[line][column_index(column)];
}

void InventoryTableModel::move_line(std::size_t from, std::size_t to)
{
    if (from >= shown_ || to >= shown_) throw std::out_of_range("line position outside the table");
    if (from == to) return;
    // Qt names the destination as the row before which the moved row lands.
    const int destination = static_cast<int>(to > from ? to + 1 : to);
    beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, destination);
    const auto at = [this](std::size_t position) { return rows_.begin() + static_cast<std::ptrdiff_t>(position); };
    if (from < to) {
        std::rotate(at(from), at(from + 1), at(to + 1));
    } else {
        std::rotate(at(to), at(from), at(from + 1));
    }
    endMoveRows();
}

void InventoryTableModel::reorder(const std::vector<std::size_t>& order)
{
    if (order.size() != shown_) throw std::invalid_argument("the new order does not cover every line");
    std::vector<bool> seen(order.size(), false);
    for (const std::size_t from : order) {
        if (from >= order.size() || seen[from]) throw std::invalid_argument("the new order is not a permutation");
        seen[from] = true;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selections and the current cell follow their lines to the new positions.
    std::vector<int> position_of(order.size());
    for (std::size_t to = 0; to < order.size(); ++to) position_of[order[to]] = static_cast<int>(to);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        after.append(index.isValid() ? createIndex(position_of[static_cast<std::size_t>(index.row())], index.column())
                                     : QModelIndex());
    }
    changePersistentIndexList(before, after);

    // Follows each cycle of the permutation, so that no second copy of the rows is needed.
    std::fill(seen.begin(), seen.end(), false);
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (seen[start]) continue;
        InventoryRow first = std::move(rows_[start]);
        std::size_t to = start;
        seen[to] = true;
        while (order[to] != start) {
            rows_[to] = std::move(rows_[order[to]]);
            to = order[to];
            seen[to] = true;
        }
        rows_[to] = std::move(first);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace ledvora

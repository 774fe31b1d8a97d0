/*
 * Serves the table's cells through an index: a line's position is looked up in order_, which gives
 * the place of its row in rows_. Rows arrive through hold, unseen by the view, and become lines
 * when show_held extends order_; sorting and moving afterwards rewrite order_ alone. Each change
 * to the lines is announced to Qt before and after it is made, which keeps attached views and
 * their indexes in step.
 */
#include "desktop/inventory_table_model.hpp"

#include "desktop/qt_text.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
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
    // A valid parent means a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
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
    if (row >= order_.size() || column >= COLUMN_COUNT) return {};
    // With order_ = {2, 0, 1}, the first line shows rows_[2].
    return qt_text(rows_[order_[row]][column]);
}

QVariant InventoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section < 0 || section >= static_cast<int>(COLUMN_COUNT)) return {};
    return qt_text(LABELS[static_cast<std::size_t>(section)]);
}

// Sends no model signal, because rowCount counts order_ and that does not change here. The limit
// is tested first, so a refused batch leaves the stored rows as they were.
void InventoryTableModel::hold(std::vector<InventoryRow> rows)
{
    // The view counts lines in int; the positions are kept in 32 bits.
    if (rows_.size() + rows.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("too many lines for the table");
    }
    // With nothing stored, the whole vector is taken over instead of moving its rows one by one.
    if (rows_.empty()) {
        rows_ = std::move(rows);
        return;
    }
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

std::size_t InventoryTableModel::show_held(std::size_t count)
{
    const std::size_t n = std::min(count, held_count());
    // An empty insertion would give beginInsertRows a last row before its first, which Qt does not
    // accept.
    if (n == 0) return 0;
    const std::size_t first = order_.size();
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + n) - 1);
    order_.resize(first + n);
    // The lines use exactly the first order_.size() rows, however sorted, so the next held row has
    // that number as its index. With 4 lines and 6 held rows, a count of 3 appends 4, 5, 6.
    std::iota(order_.begin() + static_cast<std::ptrdiff_t>(first), order_.end(), static_cast<std::uint32_t>(first));
    endInsertRows();
    return n;
}

void InventoryTableModel::append_line(InventoryRow line)
{
    if (rows_.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("too many lines for the table");
    }
    const std::size_t at = order_.size();
    beginInsertRows({}, static_cast<int>(at), static_cast<int>(at));
    // Goes in front of the held rows, so that those stay the ones after the lines.
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    // Existing entries of order_ are all below `at`, so the insertion shifts no row they name;
    // only held rows move up by one.
    order_.push_back(static_cast<std::uint32_t>(at));
    endInsertRows();
}

std::vector<InventoryRow> InventoryTableModel::remove_all()
{
    beginResetModel();
    std::vector<InventoryRow> removed = std::move(rows_);
    rows_ = {};
    // Swapping with an empty vector gives up the capacity too, which clear() would keep.
    std::vector<std::uint32_t>().swap(order_);
    endResetModel();
    return removed;
}

// The reference points into rows_, so it must not be kept across calls that add or remove rows.
const std::string& InventoryTableModel::cell(std::size_t line, std::string_view column) const
{
    if (line >= order_.size()) throw std::out_of_range("line position outside the table");
    return rows_[order_[line]][column_index(column)];
}

void InventoryTableModel::move_line(std::size_t from, std::size_t to)
{
    if (from >= order_.size() || to >= order_.size()) throw std::out_of_range("line position outside the table");
    // Qt refuses a move of a row onto its own place, so this has to return before beginMoveRows.
    if (from == to) return;
    // Qt names the destination as the row before which the moved row lands.
    const int destination = static_cast<int>(to > from ? to + 1 : to);
    beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, destination);
    const auto at = [this](std::size_t position) { return order_.begin() + static_cast<std::ptrdiff_t>(position); };
    // With lines A B C D, moving 1 to 3 gives A C D B (Qt destination 4); moving 3 to 1 gives A D
    // B C (destination 1).
    if (from < to) {
        std::rotate(at(from), at(from + 1), at(to + 1));
    } else {
        std::rotate(at(to), at(from), at(from + 1));
    }
    endMoveRows();
}

void InventoryTableModel::reorder(const std::vector<std::size_t>& order)
{
    if (order.size() != order_.size()) throw std::invalid_argument("the new order does not cover every line");
    // The right size, no position out of range and none twice together prove a permutation. This
    // is settled before the first signal, so a rejected order changes nothing.
    std::vector<bool> seen(order.size(), false);
    for (const std::size_t from : order) {
        if (from >= order.size() || seen[from]) throw std::invalid_argument("the new order is not a permutation");
        seen[from] = true;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selections and the current cell follow their lines to the new positions.
    std::vector<int> position_of(order.size());
    for (std::size_t to = 0; to < order.size(); ++to) position_of[order[to]] = static_cast<int>(to);
    // Read only after layoutAboutToBeChanged, since selection models may create persistent indexes
    // in answer to that signal.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        after.append(index.isValid() ? createIndex(position_of[static_cast<std::size_t>(index.row())], index.column())
                                     : QModelIndex());
    }
    changePersistentIndexList(before, after);

    // Built apart, because writing into order_ directly would overwrite entries still to be read.
    std::vector<std::uint32_t> reordered(order.size());
    for (std::size_t to = 0; to < order.size(); ++to) reordered[to] = order_[order[to]];
    order_ = std::move(reordered);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace ledvora

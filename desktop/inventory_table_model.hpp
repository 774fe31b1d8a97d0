#pragma once
// The rows of the table, held once: a view over a vector of inventory rows, not one item per
// cell, so that hundreds of thousands of lines stay cheap.
#include "inventory/inventory_row.hpp"

#include <QAbstractTableModel>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

class InventoryTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Takes rows that are to be appended later, in order, by show_held; they are not lines of
    // the table yet. The table keeps them where they are, so a large load holds its rows once.
    void hold(std::vector<InventoryRow> rows);
    // Appends up to `count` held rows at the end; returns how many were appended.
    std::size_t show_held(std::size_t count);
    void append_line(InventoryRow line);
    // Removes every line, and every held row, and hands them over: freeing hundreds of
    // thousands of rows is left to the caller (release_in_background).
    std::vector<InventoryRow> remove_all();
    std::size_t line_count() const { return order_.size(); }
    // The line at a position, in the current order.
    const InventoryRow& line(std::size_t position) const { return rows_[order_.at(position)]; }
    // The text of a line's cell in the column with the given key of COLUMNS.
    const std::string& cell(std::size_t line, std::string_view column) const;
    // Moves one line to a new position; the others keep their order.
    void move_line(std::size_t from, std::size_t to);
    // Puts all lines in a new order in one step: the line at position i becomes the one that was
    // at order[i]. `order` must be a permutation of the positions. Only positions move, never
    // the rows themselves.
    void reorder(const std::vector<std::size_t>& order);

    std::size_t held_count() const { return rows_.size() - order_.size(); }

private:
    // Rows stay where they were stored. The table's lines are rows_[order_[0]], rows_[order_[1]],
    // ...: order_ is a permutation of the first order_.size() rows; the rows after those are held.
    std::vector<InventoryRow> rows_;
    std::vector<std::uint32_t> order_;
};

// The position of a column key in COLUMNS; a key that is not one fails.
std::size_t column_index(std::string_view column);

}  // namespace ledvora

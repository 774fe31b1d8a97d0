#pragma once
// The rows of the table, held once and compactly (a RowTable: each column's texts stored once,
// the cells codes into them), not one item per cell, so that the lines of a whole catalogue stay
// cheap.
#include "desktop/jobs/background_task.hpp"
#include "desktop/table/table_preparation.hpp"
#include "inventory/inventory_row.hpp"
#include "inventory/row_search.hpp"
#include "inventory/row_table.hpp"

#include <QAbstractTableModel>

#include <cstddef>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

class InventoryTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    InventoryTableModel(const InventoryTableModel&) = delete;
    InventoryTableModel& operator=(const InventoryTableModel&) = delete;
    ~InventoryTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Takes rows that are to be appended later, in order, by show_held; they are not lines of
    // the table yet. The table keeps them where they are, so a large load holds its rows once.
    // `record_ids`, when given, holds the id of the source record of each row, in the same order.
    void hold(RowTable rows, std::vector<std::int64_t> record_ids = {});
    void hold(const std::vector<InventoryRow>& rows, std::vector<std::int64_t> record_ids = {});
    // Takes the whole table of rows of which the table holds the first ones, in the same order
    // (a catalogue's first screenful, shown while the rest were read): the lines stay as they
    // are and the other rows are held, for show_held. When `whole` does not begin with the rows
    // held now, the result is false and neither the table nor `whole` changes.
    bool grow_into(RowTable&& whole, std::vector<std::int64_t>&& record_ids);
    // The find's index over the rows' texts, built ahead (a load builds it on its own thread);
    // without one, the first find builds it.
    void set_search_index(RowSearchIndex index);
    // Each column's sort ranks (column_sort_ranks), by the code of its texts in rows() (a load
    // computes them on its own thread); without them a sort computes them itself.
    void set_sort_ranks(std::vector<std::vector<std::uint32_t>> ranks);
    const std::vector<std::uint32_t>* sort_ranks(std::size_t column) const;
    // Computes the find's index and the sort ranks of all rows on a thread of its own, counted in
    // `running`, while the lines are shown: a load's rows need not wait for them. Until they are
    // taken the rows are only read; whatever would change or free them waits for that thread.
    void prepare_in_background(const ThreadCount& running);
    // Waits for the preparation, if one was begun, and keeps its index and ranks.
    void take_preparation();
    // Whether take_preparation would return at once: none begun, or its thread done.
    bool preparation_ready() const;
    // Appends up to `count` held rows at the end; returns how many were appended.
    std::size_t show_held(std::size_t count);
    // Appends every held row at once, in one step (a table that need not fill in chunks).
    std::size_t show_all_held() { return show_held(held_count()); }
    void append_line(const InventoryRow& line);
    // Removes every line, and every held row, and hands them over: freeing them is left to the
    // caller (release_in_background).
    RowTable remove_all();
    std::size_t line_count() const { return order_.size(); }
    // The line at a position, in the current order, and the row it is (as hold took the rows).
    InventoryRow line(std::size_t position) const { return rows_.row(order_.at(position)); }
    std::uint32_t line_row(std::size_t position) const { return order_.at(position); }
    // The text of a line's cell in the column with the given key of COLUMNS.
    std::string cell(std::size_t line, std::string_view column) const;
    // Every row the table holds, lines and held rows, as hold took them (line_row names them).
    const RowTable& rows() const { return rows_; }
    // Moves one line to a new position; the others keep their order.
    void move_line(std::size_t from, std::size_t to);
    // Puts all lines in a new order in one step: the line at position i becomes the one that was
    // at order[i]. `order` must be a permutation of the positions. Only positions move, never
    // the rows themselves.
    void reorder(const std::vector<std::size_t>& order);
    // Puts all lines in the stable order of their rows' ranks in one step: `row_ranks` holds a
    // rank for every row as rows() holds them, a smaller rank first (descending: last); lines of
    // equal rank keep their order.
    void sort_lines(const std::vector<std::uint32_t>& row_ranks, bool descending);

    std::size_t held_count() const { return rows_.size() - order_.size(); }

    // The find: only the lines of which some cell contains `query`, folded by search_folded,
    // are shown, in the table's order; an empty query shows every line again. The operations
    // above still concern every line, so a sort while a find is on orders them all. Returns
    // the number of lines shown.
    std::size_t filter(std::string_view query);
    bool filtered() const { return shown_.has_value(); }
    std::size_t shown_count() const { return shown_ ? shown_->size() : order_.size(); }
    // The row shown at a position of the view, and the id of its source record when known.
    InventoryRow shown_line(std::size_t position) const;
    // The same line's cells where they are held, without copying them.
    RowCells shown_cells(std::size_t position) const;
    std::optional<std::int64_t> shown_record_id(std::size_t position) const;

private:
    std::uint32_t shown_id(std::size_t position) const;
    // Changes the order or the shown lines under one layout change; selections and the current
    // cell follow their rows.
    template <typename Change>
    void relayout(Change change);
    void show_matches();
    void forget_find();
    void wait_for_preparation();

    // Rows stay where they were stored. The table's lines are the rows order_[0], order_[1], ...
    // of rows_: order_ is a permutation of the first order_.size() rows; the rows after those
    // are held.
    RowTable rows_;
    std::vector<std::uint32_t> order_;
    std::vector<std::int64_t> record_ids_;                // parallel to rows_, or empty
    RowSearchIndex index_;                                // over the texts of rows_ when it covers them, else stale
    std::vector<std::vector<std::uint32_t>> sort_ranks_;  // per column, by code, or empty
    // The find: its folded query, the matching rows (ascending) and the lines shown, in order.
    std::string query_;
    std::vector<std::uint32_t> matches_;
    std::optional<std::vector<std::uint32_t>> shown_;
    std::future<TablePreparation> preparing_;  // reads rows_ while valid
};

// The position of a column key in COLUMNS; a key that is not one fails.
std::size_t column_index(std::string_view column);

}  // namespace ledvora

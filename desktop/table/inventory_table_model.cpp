/*
 * Serves a large table to a Qt view through two levels of positions: a view row picks an id from
 * order_, or from shown_ while a find is on, and that id picks a row of rows_. Sorting, moving and
 * finding therefore rewrite only lists of 32-bit ids. Rows past order_.size() are held without
 * being lines until show_held extends order_. A worker thread may be reading rows_ while the lines
 * are shown, so methods that change or move rows_ first wait for it. The search index and sort
 * ranks depend on the texts of rows_ and are checked against them before being kept.
 */
#include "desktop/table/inventory_table_model.hpp"

#include "desktop/common/qt_text.hpp"
#include "inventory/search_folding.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <system_error>

namespace ledvora {

std::size_t column_index(std::string_view column)
{
    const auto found = std::find(COLUMNS.begin(), COLUMNS.end(), column);
    if (found == COLUMNS.end()) throw std::invalid_argument("unknown column key " + std::string(column));
    return static_cast<std::size_t>(found - COLUMNS.begin());
}

InventoryTableModel::~InventoryTableModel()
{
    wait_for_preparation();
}

void InventoryTableModel::prepare_in_background(const ThreadCount& running)
{
    // An earlier preparation has to end first, since preparing_ can follow only one thread.
    wait_for_preparation();
    // Counted before the thread starts, so that the count never misses a thread already running.
    // Once started, the thread lowers it through the destructor of Counted, which also runs when
    // prepare_table throws.
    if (running) running->fetch_add(1);
    try {
        preparing_ = std::async(std::launch::async, [rows = &rows_, running] {
            struct Counted {
                const ThreadCount& running;
                ~Counted()
                {
                    if (running) running->fetch_sub(1);
                }
            } counted{running};
            return prepare_table(*rows);
        });
    } catch (const std::system_error&) {
        // No thread: the first find and each sort compute what they need themselves.
        if (running) running->fetch_sub(1);
    }
}

// Blocks until the thread is done. get() leaves the future invalid, so a second call does nothing,
// and it rethrows whatever the preparation threw, unlike wait_for_preparation, which swallows it.
void InventoryTableModel::take_preparation()
{
    if (!preparing_.valid()) return;
    TablePreparation prepared = preparing_.get();
    set_search_index(std::move(prepared.search));
    set_sort_ranks(std::move(prepared.sort_ranks));
}

bool InventoryTableModel::preparation_ready() const
{
    // A wait of zero seconds only asks for the state and does not block.
    return !preparing_.valid() || preparing_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void InventoryTableModel::wait_for_preparation()
{
    // What it computed is over rows about to change: only its end matters.
    if (!preparing_.valid()) return;
    try {
        preparing_.get();
    } catch (...) {
        // A preparation that failed leaves the find and the sorts to compute their own.
    }
}

int InventoryTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(shown_count());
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
    if (row >= shown_count() || column >= COLUMN_COUNT) return {};
    return qt_text(rows_.cell(shown_id(row), column));
}

// Turns a view position into a row id of rows_. The position is not checked here: callers compare
// it with shown_count() first.
std::uint32_t InventoryTableModel::shown_id(std::size_t position) const
{
    return shown_ ? (*shown_)[position] : order_[position];
}

InventoryRow InventoryTableModel::shown_line(std::size_t position) const
{
    if (position >= shown_count()) throw std::out_of_range("line position outside the table");
    return rows_.row(shown_id(position));
}

RowCells InventoryTableModel::shown_cells(std::size_t position) const
{
    if (position >= shown_count()) throw std::out_of_range("line position outside the table");
    return rows_.cells(shown_id(position));
}

std::optional<std::int64_t> InventoryTableModel::shown_record_id(std::size_t position) const
{
    if (position >= shown_count()) throw std::out_of_range("line position outside the table");
    const std::uint32_t id = shown_id(position);
    // record_ids_ is either parallel to rows_ or empty, so an id beyond its end means that no
    // record ids are known.
    if (id >= record_ids_.size()) return std::nullopt;
    return record_ids_[id];
}

QVariant InventoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section < 0 || section >= static_cast<int>(COLUMN_COUNT)) return {};
    return qt_text(LABELS[static_cast<std::size_t>(section)]);
}

void InventoryTableModel::hold(const std::vector<InventoryRow>& rows, std::vector<std::int64_t> record_ids)
{
    hold(row_table(rows), std::move(record_ids));
}

// New rows land behind the existing ones, past order_.size(), so they are held and the view needs
// no insert signal. The size check precedes every change, so a table that is too long throws with
// the model untouched.
void InventoryTableModel::hold(RowTable rows, std::vector<std::int64_t> record_ids)
{
    // The view counts lines in int; the positions are kept in 32 bits.
    if (rows_.size() + rows.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("too many lines for the table");
    }
    wait_for_preparation();
    forget_find();
    sort_ranks_.clear();
    // Record ids are kept only while every row has one.
    if (record_ids.size() != rows.size() || record_ids_.size() != rows_.size()) {
        // Ids are found by row position, so a gap cannot be tolerated: 3 rows without ids followed
        // by 2 with ids would leave 2 entries for 5 rows, attached to the wrong ones.
        record_ids_.clear();
    } else {
        record_ids_.insert(record_ids_.end(), record_ids.begin(), record_ids.end());
    }
    rows.finish_interning();
    if (rows_.empty()) {
        // With nothing held yet the whole table is taken over by a move instead of cell by cell.
        rows_ = std::move(rows);
        index_ = {};
        return;
    }
    rows_.reserve(rows_.size() + rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) rows_.push_back(rows.cells(row));
}

bool InventoryTableModel::grow_into(RowTable&& whole, std::vector<std::int64_t>&& record_ids)
{
    if (whole.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("too many lines for the table");
    }
    if (whole.size() < rows_.size()) return false;
    // Compares every row held now, lines and held rows alike, before anything is changed, so that
    // a mismatch can return false with both tables intact. Reading rows_ here does not disturb a
    // running preparation.
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
            if (rows_.cell(row, column) != whole.cell(row, column)) return false;
        }
    }
    wait_for_preparation();
    forget_find();
    // The ranks and the index are by the codes of the table given up.
    sort_ranks_.clear();
    index_ = {};
    if (record_ids.size() != whole.size()) record_ids.clear();
    whole.finish_interning();
    // The lines name rows by position, which the whole table keeps.
    rows_ = std::move(whole);
    record_ids_ = std::move(record_ids);
    return true;
}

void InventoryTableModel::set_search_index(RowSearchIndex index)
{
    // An index that does not cover the current rows is dropped silently; the next filter then
    // builds its own.
    if (indexes(index, rows_)) index_ = std::move(index);
}

// Takes the ranks of all columns or none: a single column whose rank count differs from its number
// of texts rejects the whole set, and sorts then have to compute their ranks.
void InventoryTableModel::set_sort_ranks(std::vector<std::vector<std::uint32_t>> ranks)
{
    if (ranks.size() != COLUMN_COUNT) return;
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
        if (ranks[column].size() != rows_.texts(column).size()) return;
    }
    sort_ranks_ = std::move(ranks);
}

const std::vector<std::uint32_t>* InventoryTableModel::sort_ranks(std::size_t column) const
{
    // An empty sort_ranks_ also ends here, so nullptr tells the caller that no ranks are ready for
    // this column.
    if (column >= sort_ranks_.size() || sort_ranks_[column].size() != rows_.texts(column).size()) return nullptr;
    return &sort_ranks_[column];
}

void InventoryTableModel::forget_find()
{
    // The model is reset only when a find was on; otherwise the view would lose its selection for
    // nothing.
    if (shown_) {
        beginResetModel();
        shown_.reset();
        endResetModel();
    }
    query_.clear();
    matches_.clear();
}

std::size_t InventoryTableModel::filter(std::string_view query)
{
    std::string folded = search_folded(query);
    if (folded.empty()) {
        forget_find();
        return order_.size();
    }
    if (!indexes(index_, rows_)) index_ = build_row_search_index(rows_);
    // A query that contains the previous one can only match rows that matched it; looking at
    // those alone pays while they are few, a pass over the whole text costs less otherwise.
    const bool narrower = shown_ && folded.find(query_) != std::string::npos && matches_.size() * 8 < rows_.size();
    // With 8000 rows, going from "ab" to "abc" looks only at the previous matches if there are
    // fewer than 1000. These are complete for the current lines, because adding lines drops the
    // find. Either way the ids have to come back ascending for the binary search that cuts off the
    // held rows.
    std::vector<std::uint32_t> found = narrower ? matching_rows_among(index_, rows_, folded, matches_)
                                                : matching_rows(index_, rows_, folded);
    // Held rows are not lines yet.
    found.erase(std::lower_bound(found.begin(), found.end(), static_cast<std::uint32_t>(order_.size())), found.end());
    matches_ = std::move(found);
    query_ = std::move(folded);
    // The number of shown lines changes, so this is a full reset, and selections do not survive it
    // as they do in relayout.
    beginResetModel();
    show_matches();
    endResetModel();
    return shown_->size();
}

// Walks order_ rather than matches_ so that the matches appear in the table's order: order_ 2, 0,
// 1 with matches 0 and 2 shows 2, 0. The ids in matches_ must be below order_.size(), which filter
// ensures.
void InventoryTableModel::show_matches()
{
    std::vector<bool> matching(order_.size(), false);
    for (const std::uint32_t id : matches_) matching[id] = true;
    std::vector<std::uint32_t> shown;
    shown.reserve(matches_.size());
    for (const std::uint32_t id : order_) {
        if (matching[id]) shown.push_back(id);
    }
    shown_ = std::move(shown);
}

// Runs `change`, which may permute order_ but must not add or drop lines, between Qt's two layout
// signals. Persistent indexes name view positions, so each is first turned into a row id, and
// after the change the id is looked up at its new position.
template <typename Change>
void InventoryTableModel::relayout(Change change)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::uint32_t> ids;
    ids.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        ids.push_back(index.isValid() ? shown_id(static_cast<std::size_t>(index.row())) : 0);
    change();
    // matches_ holds row ids, which a new order leaves valid; only their sequence in shown_ has to
    // be rebuilt.
    if (shown_) show_matches();
    if (!before.isEmpty()) {
        // Only the rows that the selection and the current cell stand on are looked for: a few,
        // against every line of the table.
        std::vector<std::uint32_t> wanted = ids;
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        std::vector<bool> is_wanted(rows_.size(), false);
        for (const std::uint32_t id : wanted) is_wanted[id] = true;
        std::vector<int> position_of(wanted.size(), -1);
        for (std::size_t position = 0; position < shown_count(); ++position) {
            const std::uint32_t id = shown_id(position);
            if (!is_wanted[id]) continue;
            // The slot of an id in the sorted `wanted` is also its slot in position_of: with
            // wanted 3 and 8, finding row 8 at position 20 sets position_of[1] to 20.
            position_of[static_cast<std::size_t>(std::lower_bound(wanted.begin(), wanted.end(), id) - wanted.begin())] =
                static_cast<int>(position);
        }
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            const std::uint32_t id = ids[static_cast<std::size_t>(i)];
            const auto at =
                static_cast<std::size_t>(std::lower_bound(wanted.begin(), wanted.end(), id) - wanted.begin());
            const int row = before[i].isValid() ? position_of[at] : -1;
            after.append(row >= 0 ? createIndex(row, before[i].column()) : QModelIndex());
        }
        // Both lists are parallel: entry i of `after` replaces entry i of `before`, with an
        // invalid index where the old one was invalid.
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::size_t InventoryTableModel::show_held(std::size_t count)
{
    const std::size_t n = std::min(count, held_count());
    if (n == 0) return 0;
    // The insert below is announced in positions of order_, which match the view's rows only when
    // no find is on.
    forget_find();
    const std::size_t first = order_.size();
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + n) - 1);
    order_.resize(first + n);
    // The lines are a permutation of the first rows, so the next held rows have the next ids: with
    // 100 lines, showing 50 appends ids 100 to 149. rows_ itself is untouched, so a running
    // preparation need not be waited for.
    std::iota(order_.begin() + static_cast<std::ptrdiff_t>(first), order_.end(), static_cast<std::uint32_t>(first));
    endInsertRows();
    return n;
}

void InventoryTableModel::append_line(const InventoryRow& line)
{
    if (rows_.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("too many lines for the table");
    }
    wait_for_preparation();
    forget_find();
    // The new line comes without a record id, so the ids can no longer be parallel to rows_.
    record_ids_.clear();
    sort_ranks_.clear();
    const std::size_t at = order_.size();
    beginInsertRows({}, static_cast<int>(at), static_cast<int>(at));
    // Goes in front of the held rows, so that those stay the ones after the lines.
    rows_.insert(at, line);
    // No id already in order_ shifts, as all are below `at`. With 100 lines and 40 held rows the
    // new row gets id 100 and the held ones become 101 to 140.
    order_.push_back(static_cast<std::uint32_t>(at));
    endInsertRows();
}

RowTable InventoryTableModel::remove_all()
{
    // The worker reads rows_, which is about to be moved out.
    wait_for_preparation();
    beginResetModel();
    RowTable removed = std::move(rows_);
    rows_ = {};
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<std::uint32_t>().swap(order_);
    std::vector<std::int64_t>().swap(record_ids_);
    std::vector<std::vector<std::uint32_t>>().swap(sort_ranks_);
    index_ = {};
    shown_.reset();
    query_.clear();
    matches_.clear();
    endResetModel();
    return removed;
}

std::string InventoryTableModel::cell(std::size_t line, std::string_view column) const
{
    // `line` counts in order_, over all lines, even while a find shows only some of them;
    // shown_line and shown_cells count the shown ones.
    if (line >= order_.size()) throw std::out_of_range("line position outside the table");
    return std::string(rows_.cell(order_[line], column_index(column)));
}

void InventoryTableModel::move_line(std::size_t from, std::size_t to)
{
    if (from >= order_.size() || to >= order_.size()) throw std::out_of_range("line position outside the table");
    // beginMoveRows refuses a move that leaves the row in place, so this case must not reach it.
    if (from == to) return;
    const auto at = [this](std::size_t position) { return order_.begin() + static_cast<std::ptrdiff_t>(position); };
    const auto rotate = [&] {
        if (from < to) {
            // Moving 0 to 2 in a, b, c, d rotates the first three and gives b, c, a, d; the other
            // branch, moving 3 to 1, gives a, d, b, c.
            std::rotate(at(from), at(from + 1), at(to + 1));
        } else {
            std::rotate(at(to), at(from), at(from + 1));
        }
    };
    if (shown_) {
        // The moved line may be hidden; the shown ones are laid out again.
        relayout(rotate);
        return;
    }
    // Qt names the destination as the row before which the moved row lands.
    const int destination = static_cast<int>(to > from ? to + 1 : to);
    beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, destination);
    rotate();
    endMoveRows();
}

void InventoryTableModel::reorder(const std::vector<std::size_t>& order)
{
    if (order.size() != order_.size()) throw std::invalid_argument("the new order does not cover every line");
    // As many positions as lines, each in range and none twice, make a permutation. This is
    // checked before relayout, so a bad order throws without any signal to the view.
    std::vector<bool> seen(order.size(), false);
    for (const std::size_t from : order) {
        if (from >= order.size() || seen[from]) throw std::invalid_argument("the new order is not a permutation");
        seen[from] = true;
    }
    relayout([&] {
        std::vector<std::uint32_t> reordered(order.size());
        // For example, ids 5, 6, 7 with order 2, 0, 1 become 7, 5, 6.
        for (std::size_t to = 0; to < order.size(); ++to) reordered[to] = order_[order[to]];
        order_ = std::move(reordered);
    });
}

void InventoryTableModel::sort_lines(const std::vector<std::uint32_t>& row_ranks, bool descending)
{
    // Ranks are looked up by row id, not by line position, and held rows need one too.
    if (row_ranks.size() != rows_.size()) throw std::invalid_argument("the ranks do not cover every row");
    relayout([&] {
        // A counting sort: stable, one pass to count and one to place, whatever the lines'
        // number, in 32-bit positions.
        std::vector<std::uint32_t> ranks(order_.size());
        std::uint32_t highest = 0;
        for (std::size_t line = 0; line < order_.size(); ++line) {
            ranks[line] = row_ranks[order_[line]];
            highest = std::max(highest, ranks[line]);
        }
        if (descending) {
            // Mirroring the ranks instead of reversing the result keeps lines of equal rank in
            // their order: ranks 1, 0, 1 become 0, 1, 0.
            for (std::uint32_t& rank : ranks) rank = highest - rank;
        }
        // Counts go one slot up, so that the running sum leaves in start[r] the number of lines
        // ranked below r. Ranks 1, 0, 1 count to 0, 1, 2 and sum to 0, 1, 3: rank 0 starts at 0
        // and rank 1 at 1. The array grows with the highest rank, so ranks should be dense.
        std::vector<std::uint32_t> start(order_.empty() ? 0 : static_cast<std::size_t>(highest) + 2, 0);
        for (const std::uint32_t rank : ranks) ++start[rank + 1];
        for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        std::vector<std::uint32_t> sorted(order_.size());
        for (std::size_t line = 0; line < order_.size(); ++line) sorted[start[ranks[line]]++] = order_[line];
        order_ = std::move(sorted);
    });
}

}  // namespace ledvora

#include "db/export_order.hpp"

#include "base/failure_context.hpp"
#include "base/unicode.hpp"
#include "db/schema.hpp"
#include "inventory/inventory_number_key.hpp"
#include "inventory/inventory_numbers.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace ledvora {

namespace {

constexpr std::string_view READ_DATABASE = "прочитати радну базу";

std::string number_cells_query(std::string_view before)
{
    return "SELECT " + std::string(before) + "\"" + std::string(LABELS[BROJ]) + "\" FROM inventory ORDER BY id";
}

// A stored number cell kept beside the entries because its key may differ from its numbers'.
struct StoredCell {
    std::int64_t stored_id = 0;
    std::string text;
};

// The inventory-number keys of the entries' numbers, one after another in one buffer. They are
// made a few thousand at a time: views of all the numbers at once would cost more than the keys.
class NumberKeys {
public:
    explicit NumberKeys(const std::vector<ExportedNumber>& entries)
    {
        constexpr std::size_t BATCH = 4096;
        ends_.reserve(entries.size());
        std::vector<std::string_view> batch;
        batch.reserve(BATCH);
        for (std::size_t start = 0; start < entries.size(); start += BATCH) {
            batch.clear();
            for (std::size_t i = start; i < std::min(entries.size(), start + BATCH); ++i)
                batch.emplace_back(entries[i].number);
            const SortKeys keys = sort_keys(batch, Collation::code_points);
            const std::size_t base = bytes_.size();
            bytes_ += keys.bytes;
            for (std::size_t k = 1; k < keys.offsets.size(); ++k) ends_.push_back(base + keys.offsets[k]);
        }
    }

    std::string_view key(std::size_t i) const
    {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(start, ends_[i] - start);
    }

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;
};

// The order of two entries' numbers by their keys: negative, zero or positive.
int compare_keys(const KeyHead& a, const KeyHead& b, const NumberKeys& keys)
{
    return compare_key_heads(a, b, [&](std::uint32_t index) { return keys.key(index); });
}

// Entries of equal numbers come in the order of their cells' keys, then in storage order. A
// cell that is one number sorts as that number, so only runs that hold an entry of another cell
// are ordered again.
void order_run_by_cells(std::vector<KeyHead>::iterator first, std::vector<KeyHead>::iterator last,
                        const std::vector<ExportedNumber>& entries, const NumberKeys& keys,
                        const std::vector<StoredCell>& cells)
{
    const auto cell_of = [&](const KeyHead& item) -> const StoredCell* {
        const std::int64_t id = entries[item.index].stored_id;
        const auto found =
            std::lower_bound(cells.begin(), cells.end(), id,
                             [](const StoredCell& cell, std::int64_t wanted) { return cell.stored_id < wanted; });
        return found != cells.end() && found->stored_id == id ? &*found : nullptr;
    };
    if (std::none_of(first, last, cell_of)) return;
    std::vector<std::pair<std::string, KeyHead>> run;
    for (auto item = first; item != last; ++item) {
        const StoredCell* cell = cell_of(*item);
        run.emplace_back(cell ? inventory_number_key(cell->text).bytes : std::string(keys.key(item->index)), *item);
    }
    // The run is in storage order already, which a stable sort keeps among equal cells.
    std::stable_sort(run.begin(), run.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, item] : run) *first++ = item;
}

// Moves the entry at items[k].index to place k, following each cycle of the permutation once;
// an item whose index is its own place is placed.
void place_entries(std::vector<ExportedNumber>& entries, std::vector<KeyHead>& items)
{
    for (std::size_t start = 0; start < entries.size(); ++start) {
        if (items[start].index == start) continue;
        ExportedNumber first = std::move(entries[start]);
        std::size_t k = start;
        while (items[k].index != start) {
            const std::size_t from = items[k].index;
            entries[k] = std::move(entries[from]);
            items[k].index = static_cast<std::uint32_t>(k);
            k = from;
        }
        entries[k] = std::move(first);
        items[k].index = static_cast<std::uint32_t>(k);
    }
}

// Orders the entries, given in storage order, by the keys of their numbers, ties by the keys of
// their cells, then in storage order: the order a stable sort of the cells and then of their
// numbers gives, without a second copy of the entries.
void order_by_number(std::vector<ExportedNumber>& entries, const std::vector<StoredCell>& cells)
{
    if (entries.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("инвентарних бројева има више него што се може поређати");
    std::vector<KeyHead> items;
    {
        const NumberKeys keys(entries);
        items.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            items.push_back(key_head(keys.key(i), static_cast<std::uint32_t>(i)));
        std::sort(items.begin(), items.end(), [&](const KeyHead& a, const KeyHead& b) {
            const int order = compare_keys(a, b, keys);
            return order != 0 ? order < 0 : a.index < b.index;
        });
        if (!cells.empty()) {
            for (auto first = items.begin(); first != items.end();) {
                auto last = std::next(first);
                while (last != items.end() && compare_keys(*first, *last, keys) == 0) ++last;
                if (last - first > 1) order_run_by_cells(first, last, entries, keys, cells);
                first = last;
            }
        }
    }
    place_entries(entries, items);
}

}  // namespace

std::vector<ExportedNumber> export_order(const std::filesystem::path& db, const ExpandedCountCheck& check)
{
    return in_context(READ_DATABASE, db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        // Counted first, so that the entries are kept in a vector that never grows, and a caller
        // that cannot take so many hears of it before any is kept.
        std::size_t total = 0;
        {
            Statement numbers = connection.prepare(number_cells_query(""));
            while (numbers.step()) total += inventory_number_count(numbers.column_text(0));
        }
        if (check) check(total);
        std::vector<ExportedNumber> entries;
        entries.reserve(total);
        std::vector<StoredCell> cells;
        Statement select = connection.prepare(number_cells_query("id, "));
        while (select.step()) {
            const std::int64_t id = select.column_int(0);
            const std::string_view cell = select.column_text(1);
            std::vector<std::string> numbers = split_inventory_numbers(cell);
            if (numbers.size() > 1 || numbers.front() != strip_white_space(cell))
                cells.push_back({id, std::string(cell)});
            for (std::string& number : numbers) entries.push_back({id, std::move(number)});
        }
        order_by_number(entries, cells);
        return entries;
    });
}

StoredRowReader::StoredRowReader(const std::filesystem::path& db)
    : db_(db),
      connection_(in_context(READ_DATABASE, db, [&] { return Connection(db, Connection::Mode::Existing); })),
      from_(in_context(READ_DATABASE, db, [&] {
          return connection_.prepare("SELECT id, " + quoted_label_columns() +
                                     " FROM inventory WHERE id >= ? ORDER BY id");
      }))
{
}

// Steps on a few rows when the one asked for lies just ahead, else searches anew.
bool StoredRowReader::step_to(std::int64_t stored_id)
{
    constexpr std::int64_t STEPS_BEFORE_A_SEARCH = 32;
    if (!at_ || *at_ > stored_id || stored_id - *at_ > STEPS_BEFORE_A_SEARCH) {
        from_.reset();
        from_.bind(1, stored_id);
        at_.reset();
        if (!from_.step()) return false;
        at_ = from_.column_int(0);
    }
    while (*at_ < stored_id) {
        if (!from_.step()) {
            at_.reset();
            return false;
        }
        at_ = from_.column_int(0);
    }
    return *at_ == stored_id;
}

InventoryRow StoredRowReader::row(std::int64_t stored_id)
{
    return in_context(READ_DATABASE, db_, [&] {
        if (!step_to(stored_id)) throw std::runtime_error("нема реда " + std::to_string(stored_id));
        InventoryRow row;
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = from_.column_text(static_cast<int>(i + 1));
        return row;
    });
}

void read_exported_rows(const std::filesystem::path& db, const std::vector<ExportedNumber>& order,
                        const std::function<void(InventoryRow&&)>& sink)
{
    StoredRowReader reader(db);
    for (const ExportedNumber& entry : order) {
        InventoryRow row = reader.row(entry.stored_id);
        row[BROJ] = entry.number;
        sink(std::move(row));
    }
}

}  // namespace ledvora

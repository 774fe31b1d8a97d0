#include "db/export_order.hpp"

#include "base/failure_context.hpp"
#include "db/schema.hpp"
#include "inventory/inventory_numbers.hpp"

#include <stdexcept>
#include <string_view>

namespace ledvora {

namespace {

constexpr std::string_view READ_DATABASE = "прочитати радну базу";

// `entries` reordered stably by the inventory-number key of their numbers.
std::vector<ExportedNumber> ordered_by_number(std::vector<ExportedNumber> entries)
{
    std::vector<std::string_view> numbers;
    numbers.reserve(entries.size());
    for (const ExportedNumber& entry : entries) numbers.emplace_back(entry.number);
    const std::vector<std::size_t> order = inventory_number_order(numbers);
    std::vector<ExportedNumber> ordered;
    ordered.reserve(entries.size());
    for (const std::size_t k : order) ordered.push_back(std::move(entries[k]));
    return ordered;
}

}  // namespace

std::vector<ExportedNumber> export_order(const std::filesystem::path& db)
{
    return in_context(READ_DATABASE, db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        // Each stored row's id and number cell, ordered by the cell, then expanded to its numbers.
        std::vector<ExportedNumber> cells;
        Statement select = connection.prepare("SELECT id, \"" + std::string(LABELS[BROJ]) + "\" FROM inventory ORDER BY id");
        while (select.step()) cells.push_back({select.column_int(0), std::string(select.column_text(1))});
        cells = ordered_by_number(std::move(cells));
        std::vector<ExportedNumber> expanded;
        for (const ExportedNumber& cell : cells) {
            for (std::string& number : split_inventory_numbers(cell.number)) {
                expanded.push_back({cell.stored_id, std::move(number)});
            }
        }
        cells = {};
        return ordered_by_number(std::move(expanded));
    });
}

StoredRowReader::StoredRowReader(const std::filesystem::path& db)
    : db_(db),
      connection_(in_context(READ_DATABASE, db, [&] { return Connection(db, Connection::Mode::Existing); })),
      from_(in_context(READ_DATABASE, db, [&] {
          return connection_.prepare("SELECT id, " + quoted_label_columns() + " FROM inventory WHERE id >= ? ORDER BY id");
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

}  // namespace ledvora

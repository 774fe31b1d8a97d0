#include "db/schema.hpp"
#include "db/working_database.hpp"
#include "inventory/inventory_numbers.hpp"

#include <limits>
#include <map>

namespace ledvora {

namespace {

// `rows` reordered stably by the inventory number key of their first cell.
std::vector<InventoryRow> sorted_by_inventory_number(std::vector<InventoryRow> unsorted)
{
    std::vector<std::string_view> numbers;
    numbers.reserve(unsorted.size());
    for (const InventoryRow& row : unsorted) numbers.emplace_back(row[BROJ]);
    const std::vector<std::size_t> order = inventory_number_order(numbers);
    std::vector<InventoryRow> sorted;
    sorted.reserve(unsorted.size());
    for (const std::size_t index : order) sorted.push_back(std::move(unsorted[index]));
    return sorted;
}

std::optional<std::int64_t> decimal_value(std::string_view digits)
{
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::vector<InventoryRow> rows(const std::filesystem::path& db)
{
    Connection connection(db, Connection::Mode::ReadOnly);
    Statement select = connection.prepare("SELECT " + quoted_label_columns() + " FROM inventory ORDER BY id");
    std::vector<InventoryRow> stored;
    while (select.step()) {
        InventoryRow& row = stored.emplace_back();
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = select.column_text(static_cast<int>(i));
    }
    return sorted_by_inventory_number(std::move(stored));
}

std::vector<InventoryRow> export_rows(const std::filesystem::path& db)
{
    std::vector<InventoryRow> expanded;
    for (InventoryRow& row : rows(db)) {
        const std::vector<std::string> numbers = split_inventory_numbers(row[BROJ]);
        for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
            InventoryRow& copy = expanded.emplace_back(row);
            copy[BROJ] = numbers[i];
        }
        row[BROJ] = numbers.back();
        expanded.push_back(std::move(row));
    }
    return sorted_by_inventory_number(std::move(expanded));
}

std::optional<std::int64_t> bibliographic_record_count(const std::filesystem::path& db)
{
    Connection connection(db, Connection::Mode::ReadOnly);
    std::map<std::string, std::string, std::less<>> metadata;
    if (connection.has_table("metadata")) {
        Statement select = connection.prepare("SELECT key, value FROM metadata");
        while (select.step()) metadata[std::string(select.column_text(0))] = select.column_text(1);
    }
    const auto format = metadata.find("source_format");
    if (format != metadata.end() && format->second == "Excel") {
        const auto stored = metadata.find("bibliographic_record_count");
        // A count too large for the program's integers is as good as none.
        return decimal_value(stored == metadata.end() ? std::string_view{} : std::string_view(stored->second));
    }
    Statement count = connection.prepare("SELECT COUNT(*) FROM records");
    count.step();
    return count.column_int(0);
}

}  // namespace ledvora

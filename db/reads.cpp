#include "db/schema.hpp"
#include "db/working_database.hpp"
#include "inventory/inventory_numbers.hpp"
#include "inventory/row_table.hpp"
#include "base/failure_context.hpp"
#include "base/whole_number.hpp"

#include <algorithm>
#include <limits>

namespace ledvora {

namespace {

constexpr std::string_view READ_DATABASE = "прочитати радну базу";

// Puts `items` in a new order in place: position k receives the item at order[k]. Each cycle
// of the permutation is followed once, so no second vector of rows is needed.
template <typename Item>
void apply_order(std::vector<Item>& items, const std::vector<std::size_t>& order)
{
    std::vector<bool> placed(items.size(), false);
    for (std::size_t start = 0; start < items.size(); ++start) {
        if (placed[start] || order[start] == start) continue;
        Item first = std::move(items[start]);
        std::size_t k = start;
        while (order[k] != start) {
            items[k] = std::move(items[order[k]]);
            placed[k] = true;
            k = order[k];
        }
        items[k] = std::move(first);
        placed[k] = true;
    }
}

// Reorders `rows` stably by the inventory number key of their first cell, in place (a second
// vector of rows would double the memory that a large database needs), and `record_ids` with
// them when given.
template <typename Row>
void sort_by_inventory_number(std::vector<Row>& rows, std::vector<std::int64_t>* record_ids = nullptr)
{
    static_assert(BROJ == 0, "the inventory number is a row's first cell");
    std::vector<std::size_t> order;
    {
        std::vector<std::string_view> numbers;
        numbers.reserve(rows.size());
        for (const Row& row : rows) numbers.emplace_back(row.front());
        order = inventory_number_order(numbers);
    }
    apply_order(rows, order);
    if (record_ids) apply_order(*record_ids, order);
}

// The stored rows in insertion order, with room reserved for `capacity` rows.
std::vector<InventoryRow> stored_rows(Connection& connection, std::size_t capacity)
{
    std::vector<InventoryRow> stored;
    stored.reserve(capacity);
    Statement select =
        connection.prepare("SELECT " + quoted_label_columns() + ", record_id FROM inventory ORDER BY id");
    while (select.step()) {
        InventoryRow& row = stored.emplace_back();
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = select.column_text(static_cast<int>(i));
    }
    return stored;
}

std::optional<std::int64_t> decimal_value(std::string_view digits)
{
    const std::optional<std::uint64_t> value = parse_whole_number(digits, std::numeric_limits<std::int64_t>::max());
    if (!value) return std::nullopt;
    return static_cast<std::int64_t>(*value);
}

// The stored rows, each turned into a `Row` by `convert` as it is read, expanded to one
// inventory number each and ordered: what export_rows gives, in whatever form the caller keeps;
// and the ids of their records beside them when asked for.
template <typename Row, typename Convert>
std::vector<Row> expanded_rows(Connection& connection, const Convert& convert, const ExpandedCountCheck& check = {},
                               std::vector<std::int64_t>* record_ids = nullptr)
{
    // The number of expanded rows first, so that the rows are read once into a vector that
    // holds the expansion without growing, and a caller that cannot take so many hears of it
    // before any row is read.
    std::size_t total = 0;
    {
        Statement numbers = connection.prepare("SELECT \"" + std::string(LABELS[BROJ]) + "\" FROM inventory");
        while (numbers.step()) total += inventory_number_count(numbers.column_text(0));
    }
    if (check) check(total);
    std::vector<Row> expanded;
    expanded.reserve(total);
    if (record_ids) record_ids->reserve(total);
    {
        Statement select = connection.prepare("SELECT " + quoted_label_columns() + (record_ids ? ", record_id" : "") +
                                              " FROM inventory ORDER BY id");
        while (select.step()) {
            InventoryRow row;
            for (std::size_t i = 0; i < row.size(); ++i) row[i] = select.column_text(static_cast<int>(i));
            expanded.push_back(convert(std::move(row)));
            if (record_ids) record_ids->push_back(select.column_int(static_cast<int>(COLUMN_COUNT)));
        }
    }
    sort_by_inventory_number(expanded, record_ids);

    // Each row becomes one row per number, in order; filled from the back, so no row is
    // overwritten before it is expanded.
    const std::size_t stored = expanded.size();
    expanded.resize(total);
    if (record_ids) record_ids->resize(total);
    std::size_t end = total;
    for (std::size_t i = stored; i-- > 0;) {
        const std::vector<std::string> numbers = split_inventory_numbers(expanded[i].front());
        const std::size_t first = end - numbers.size();
        for (std::size_t j = numbers.size(); j-- > 1;) {
            expanded[first + j] = expanded[i];
            expanded[first + j].front() = numbers[j];
            if (record_ids) (*record_ids)[first + j] = (*record_ids)[i];
        }
        if (first != i) expanded[first] = std::move(expanded[i]);
        expanded[first].front() = numbers.front();
        if (record_ids) (*record_ids)[first] = (*record_ids)[i];
        end = first;
    }
    sort_by_inventory_number(expanded, record_ids);
    return expanded;
}

// Appends the row `select` stands on, its label columns followed by its record id.
void append_displayed(Statement& select, DisplayedRows& displayed)
{
    RowCells cells;
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = select.column_text(static_cast<int>(i));
    displayed.rows.push_back(cells);
    displayed.record_ids.push_back(select.column_int(static_cast<int>(COLUMN_COUNT)));
}

}  // namespace

std::vector<InventoryRow> stored_rows(const std::filesystem::path& db)
{
    return in_context(READ_DATABASE, db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        return stored_rows(connection, 0);
    });
}

std::vector<InventoryRow> rows(const std::filesystem::path& db)
{
    return in_context(READ_DATABASE, db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        std::vector<InventoryRow> stored = stored_rows(connection,
                                                       static_cast<std::size_t>(inventory_row_count(connection)));
        sort_by_inventory_number(stored);
        return stored;
    });
}

DisplayedRows displayed_rows(const std::filesystem::path& db)
{
    return in_context(READ_DATABASE, db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        DisplayedRows displayed;
        const auto count = static_cast<std::size_t>(inventory_row_count(connection));
        displayed.rows.reserve(count);
        displayed.record_ids.reserve(count);
        {
            Statement select =
                connection.prepare("SELECT " + quoted_label_columns() + ", record_id FROM inventory ORDER BY id");
            while (select.step()) append_displayed(select, displayed);
        }
        // What the interning needed is given up before the sort needs its own room.
        displayed.rows.finish_interning();
        std::vector<std::size_t> order;
        {
            std::vector<std::string_view> numbers;
            numbers.reserve(displayed.rows.size());
            for (std::size_t row = 0; row < displayed.rows.size(); ++row)
                numbers.push_back(displayed.rows.cell(row, BROJ));
            order = inventory_number_order(numbers);
        }
        displayed.rows.reorder(order);
        apply_order(displayed.record_ids, order);
        displayed.rows.number_texts_by_rows();
        return displayed;
    });
}

DisplayedRows first_displayed_rows(const std::filesystem::path& db, std::size_t count)
{
    return in_context(READ_DATABASE, db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        // Only the numbers of every row are read, to find which come first; then those rows.
        // No count first to reserve by: counting reads every page of the table as the numbers do.
        // The numbers go into one buffer, not a string each: no allocation for every row.
        std::vector<std::int64_t> ids;
        ColumnTexts texts;
        {
            Statement select =
                connection.prepare("SELECT id, \"" + std::string(LABELS[BROJ]) + "\" FROM inventory ORDER BY id");
            while (select.step()) {
                ids.push_back(select.column_int(0));
                texts.add(select.column_text(1));
            }
        }
        std::vector<std::size_t> order;
        {
            std::vector<std::string_view> numbers;
            numbers.reserve(texts.size());
            for (std::size_t i = 0; i < texts.size(); ++i) numbers.push_back(texts[static_cast<std::uint32_t>(i)]);
            order = inventory_number_order(numbers);
        }
        order.resize(std::min(count, order.size()));
        DisplayedRows displayed;
        displayed.record_ids.reserve(order.size());
        Statement select =
            connection.prepare("SELECT " + quoted_label_columns() + ", record_id FROM inventory WHERE id = ?");
        for (const std::size_t index : order) {
            select.reset();
            select.bind(1, ids[index]);
            // A row gone meanwhile: the database was changed, which its identity, read around
            // the rows, tells the caller.
            if (select.step()) append_displayed(select, displayed);
        }
        displayed.rows.finish_interning();
        return displayed;
    });
}

std::vector<InventoryRow> export_rows(const std::filesystem::path& db, const ExpandedCountCheck& check)
{
    return in_context(READ_DATABASE, db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        return expanded_rows<InventoryRow>(
            connection, [](InventoryRow&& row) { return std::move(row); }, check);
    });
}

ExportedRows export_rows_with_records(const std::filesystem::path& db, const ExpandedCountCheck& check)
{
    return in_context(READ_DATABASE, db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        ExportedRows exported;
        exported.rows = expanded_rows<InventoryRow>(
            connection, [](InventoryRow&& row) { return std::move(row); }, check, &exported.record_ids);
        return exported;
    });
}

std::vector<NineTexts> export_rows_converted(const std::filesystem::path& db,
                                             const std::function<NineTexts(InventoryRow&&)>& convert)
{
    return in_context(READ_DATABASE, db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        return expanded_rows<NineTexts>(connection, convert);
    });
}

bool any_stored_number(const std::filesystem::path& db, const std::function<bool(std::string_view cell)>& wanted)
{
    Connection connection(db, Connection::Mode::ReadOnly);
    Statement numbers = connection.prepare("SELECT \"" + std::string(LABELS[BROJ]) + "\" FROM inventory ORDER BY id");
    while (numbers.step()) {
        if (wanted(numbers.column_text(0))) return true;
    }
    return false;
}

std::optional<std::int64_t> bibliographic_record_count(const std::filesystem::path& db)
{
    return in_context(READ_DATABASE, db, [&]() -> std::optional<std::int64_t> {
        Connection connection(db, Connection::Mode::Existing);
        const Metadata metadata = metadata_values(connection);
        const auto format = metadata.find("source_format");
        if (format != metadata.end() && format->second == EXCEL_SOURCE_FORMAT) {
            const auto stored = metadata.find("bibliographic_record_count");
            // A count too large for the program's integers is as good as none.
            return decimal_value(stored == metadata.end() ? std::string_view{} : std::string_view(stored->second));
        }
        Statement count = connection.prepare("SELECT COUNT(*) FROM records");
        count.step();
        return count.column_int(0);
    });
}

}  // namespace ledvora

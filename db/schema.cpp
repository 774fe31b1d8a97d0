/*
 * Defines the tables of the working database and the statements that fill them. An import replaces
 * the schema, sets its metadata and then prepares ImportStatements, which it reruns for every
 * record. The label columns are named from LABELS wherever they are created, inserted or selected,
 * which keeps a row's cells and its columns in the same order.
 */
#include "db/schema.hpp"

#include "db/catalogue_metadata.hpp"

namespace ledvora {

// Column i of a select starting with this list is cell i of a row, and a column appended after it
// has index COLUMN_COUNT. Labels are quoted but not escaped, so none may contain a double quote.
std::string quoted_label_columns()
{
    std::string columns;
    for (std::size_t i = 0; i < LABELS.size(); ++i) {
        if (i > 0) columns += ", ";
        columns += '"';
        columns += LABELS[i];
        columns += '"';
    }
    return columns;
}

void replace_schema(Connection& connection)
{
    connection.execute("DROP TABLE IF EXISTS inventory");
    connection.execute("DROP TABLE IF EXISTS fields");
    connection.execute("DROP TABLE IF EXISTS records");
    connection.execute("CREATE TABLE records (id INTEGER PRIMARY KEY, raw BLOB NOT NULL)");
    // The key admits one row per occurrence, so occurrences of a tag within a record need distinct
    // numbers.
    connection.execute("CREATE TABLE fields (record_id INTEGER, tag TEXT, occurrence INTEGER, raw BLOB, decoded TEXT, "
                       "PRIMARY KEY (record_id, tag, occurrence))");
    // The inserts leave id out, so SQLite assigns it in ascending order as rows arrive; reading by
    // id therefore gives insertion order.
    std::string inventory = "CREATE TABLE inventory (id INTEGER PRIMARY KEY, record_id INTEGER";
    for (const std::string_view label : LABELS) {
        inventory += ", \"";
        inventory += label;
        inventory += "\" TEXT";
    }
    inventory += ")";
    connection.execute(inventory);
    // Unlike the tables above, this one is not dropped here, so existing entries survive this
    // statement until their keys are written again.
    connection.execute("CREATE TABLE IF NOT EXISTS metadata (key TEXT PRIMARY KEY, value TEXT)");
    renew_load_identity(connection);
}

// An existing value under the same key is replaced, as key is the primary key.
void set_metadata(Connection& connection, std::string_view key, std::string_view value)
{
    Statement statement = connection.prepare("INSERT OR REPLACE INTO metadata (key, value) VALUES (?1, ?2)");
    statement.bind_text(1, key);
    statement.bind_text(2, value);
    statement.run();
}

Metadata metadata_values(Connection& connection)
{
    Metadata metadata;
    // A database without the table yields an empty map instead of a failed select.
    if (!connection.has_table("metadata")) return metadata;
    Statement select = connection.prepare("SELECT key, value FROM metadata");
    while (select.step()) metadata[std::string(select.column_text(0))] = select.column_text(1);
    return metadata;
}

std::int64_t inventory_row_count(Connection& connection)
{
    Statement count = connection.prepare("SELECT COUNT(*) FROM inventory");
    // COUNT(*) gives one row even for an empty table, so there is always a value to read.
    count.step();
    return count.column_int(0);
}

namespace {

std::string inventory_insert_sql()
{
    std::string sql = "INSERT INTO inventory (record_id, " + quoted_label_columns() + ") VALUES (?1";
    // Parameter 1 is the record id, so label i takes parameter i + 2: the thirteen labels use ?2
    // to ?14. insert_inventory binds by the same offset.
    for (std::size_t i = 0; i < LABELS.size(); ++i) sql += ", ?" + std::to_string(i + 2);
    return sql + ")";
}

}  // namespace

// Preparing the inserts needs the tables in place, so construct this after replace_schema;
// dropping the tables later would leave the statements out of date.
ImportStatements::ImportStatements(Connection& connection)
    : record_(connection.prepare("INSERT INTO records (id, raw) VALUES (?1, ?2)")),
      field_(connection.prepare(
          "INSERT INTO fields (record_id, tag, occurrence, raw, decoded) VALUES (?1, ?2, ?3, ?4, ?5)")),
      inventory_(connection.prepare(inventory_insert_sql()))
{
}

// The inserts bind their texts without copies: each runs at once, while its caller's texts
// still stand.
void ImportStatements::insert_record(std::int64_t id, std::string_view raw)
{
    record_.bind(1, id);
    record_.bind_blob_in_place(2, raw);
    record_.run();
}

void ImportStatements::insert_field(std::int64_t record_id, std::string_view tag, std::int64_t occurrence,
                                    std::string_view raw, std::string_view decoded)
{
    // All five parameters are bound afresh on each call, so no text from an earlier occurrence is
    // read by a later run.
    field_.bind(1, record_id);
    field_.bind_text_in_place(2, tag);
    field_.bind(3, occurrence);
    field_.bind_blob_in_place(4, raw);
    field_.bind_text_in_place(5, decoded);
    field_.run();
}

void ImportStatements::insert_inventory(std::int64_t record_id, const InventoryRow& row)
{
    inventory_.bind(1, record_id);
    for (std::size_t i = 0; i < row.size(); ++i) inventory_.bind_text_in_place(static_cast<int>(i + 2), row[i]);
    inventory_.run();
}

}  // namespace ledvora

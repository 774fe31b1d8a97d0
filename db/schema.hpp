#pragma once
// The working database's tables and the statements that fill them.
#include "db/sqlite.hpp"
#include "inventory/inventory_row.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ledvora {

// Drops inventory, fields and records where they exist, creates them anew, creates metadata
// where it is missing and gives the new content its own load identity (catalogue_metadata).
// Callers run it inside their import transaction, so a failed import leaves the file's
// previous content whole.
void replace_schema(Connection& connection);

void set_metadata(Connection& connection, std::string_view key, std::string_view value);

using Metadata = std::map<std::string, std::string, std::less<>>;
// Every key and value of the metadata table; none for a database without the table.
Metadata metadata_values(Connection& connection);

// The number of stored rows (SELECT COUNT(*) FROM inventory).
std::int64_t inventory_row_count(Connection& connection);

// The thirteen label columns, each double-quoted, separated by ", ".
std::string quoted_label_columns();

// Prepared inserts for one import.
class ImportStatements {
public:
    explicit ImportStatements(Connection& connection);
    void insert_record(std::int64_t id, std::string_view raw);
    void insert_field(std::int64_t record_id, std::string_view tag, std::int64_t occurrence, std::string_view raw,
                      std::string_view decoded);
    void insert_inventory(std::int64_t record_id, const InventoryRow& row);

private:
    Statement record_;
    Statement field_;
    Statement inventory_;
};

}  // namespace ledvora

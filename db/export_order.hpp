#pragma once
// The order of export_rows without the rows' texts: for every expanded row, the stored row it
// comes from and its one inventory number. A book or a workbook of millions of rows then reads
// each row only when its turn comes, instead of holding them all.
#include "db/sqlite.hpp"
#include "db/working_database.hpp"
#include "inventory/inventory_row.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ledvora {

struct ExportedNumber {
    std::int64_t stored_id = 0;
    std::string number;
};

// In export_rows' order: the stored rows ordered by their number cells, each expanded to its
// numbers, all ordered again by number, ties in the order before. `check` hears the number of
// entries before any is kept.
std::vector<ExportedNumber> export_order(const std::filesystem::path& db, const ExpandedCountCheck& check = {});

// Reads stored rows one at a time by id, through a connection of its own; one thread at a time.
// Rows asked for mostly in storage order, as a book's usually are, are read by stepping on
// rather than by a search each.
class StoredRowReader {
public:
    explicit StoredRowReader(const std::filesystem::path& db);

    InventoryRow row(std::int64_t stored_id);

private:
    bool step_to(std::int64_t stored_id);

    std::filesystem::path db_;
    Connection connection_;
    Statement from_;                  // the rows from an id on, in storage order; after the connection
    std::optional<std::int64_t> at_;  // the id of the row from_ stands on
};

// The rows of export_rows, handed to `sink` one by one in `order` (export_order's for `db`),
// each read when its turn comes.
void read_exported_rows(const std::filesystem::path& db, const std::vector<ExportedNumber>& order,
                        const std::function<void(InventoryRow&&)>& sink);

}  // namespace ledvora

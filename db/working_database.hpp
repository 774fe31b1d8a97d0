#pragma once
// The working database: imports of the two CDS/ISIS sources and the three reads every output
// uses. Each operation opens its own connection and closes it before it returns.
#include "base/progress.hpp"
#include "inventory/inventory_row.hpp"
#include "inventory/row_table.hpp"
#include "isis/field_map.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

// The source formats a working database records in its metadata.
inline constexpr std::string_view ISO_SOURCE_FORMAT = "ISO";
inline constexpr std::string_view MST_SOURCE_FORMAT = "MST";
inline constexpr std::string_view EXCEL_SOURCE_FORMAT = "Excel";

// Pulls the next source record, or nothing at the end.
using RecordSource = std::function<std::optional<SourceRecord>()>;

std::int64_t import_records(const RecordSource& source, const std::filesystem::path& db,
                            std::string_view source_format);
// `progress` hears of every record read, with the share of the source read.
std::int64_t import_iso(const std::filesystem::path& src, const std::filesystem::path& db,
                        const ProgressCallback& progress = {});
std::int64_t import_mst(const std::filesystem::path& src, const std::filesystem::path& db,
                        const std::optional<std::filesystem::path>& xrf, const ProgressCallback& progress = {});

// Hands every row of a workbook to `store`, in order, and returns the record count that the
// workbook carries (digits, or the empty text).
using WorkbookRowSource = std::function<std::string(const std::function<void(const InventoryRow&)>& store)>;

// Replaces the database's content with a workbook's rows in one transaction: each row becomes
// one record (its row as JSON) and one inventory row; the source format is Excel and the
// count is kept in the metadata. Returns the number of rows stored. A failure leaves the
// database as it was.
std::int64_t store_workbook_rows(const std::filesystem::path& db, const WorkbookRowSource& source);

// All stored rows in insertion order, as the database holds them (for tests and benchmarks).
std::vector<InventoryRow> stored_rows(const std::filesystem::path& db);
// All stored rows, ordered by the inventory number key of their cell as stored.
std::vector<InventoryRow> rows(const std::filesystem::path& db);
// The rows as `rows` orders them, held compactly (a window shows every row of a catalogue), each
// with the id of the record it came from.
struct DisplayedRows {
    RowTable rows;
    std::vector<std::int64_t> record_ids;
};
DisplayedRows displayed_rows(const std::filesystem::path& db);
// The first `count` rows of displayed_rows, in its order, without reading the others: what a
// window shows at once while the rest are read.
DisplayedRows first_displayed_rows(const std::filesystem::path& db, std::size_t count);
// How many rows a window shows of a kept catalogue before all are read: more than a screen holds.
inline constexpr std::size_t KEPT_FIRST_ROWS = 300;
// Hears the number of rows export_rows is about to read, before it reads any; may throw.
using ExpandedCountCheck = std::function<void(std::size_t rows)>;
// The rows expanded to one inventory number each, ordered again.
std::vector<InventoryRow> export_rows(const std::filesystem::path& db, const ExpandedCountCheck& check = {});
// The rows of export_rows, each with the id of the record it came from.
struct ExportedRows {
    std::vector<InventoryRow> rows;
    std::vector<std::int64_t> record_ids;
};
ExportedRows export_rows_with_records(const std::filesystem::path& db, const ExpandedCountCheck& check = {});
// The rows of export_rows, each turned by `convert` into nine texts, its inventory number
// first, as soon as it is read: a caller that needs fewer texts never holds the thirteen of
// every row of a large database.
using NineTexts = std::array<std::string, 9>;
std::vector<NineTexts> export_rows_converted(const std::filesystem::path& db,
                                             const std::function<NineTexts(InventoryRow&&)>& convert);
// Reads the stored inventory-number cells in storage order and stops at the first one for
// which `wanted` is true; true when there was one. Nothing is sorted or kept, so a search that
// succeeds early reads little of a large database.
bool any_stored_number(const std::filesystem::path& db, const std::function<bool(std::string_view cell)>& wanted);
// The number of bibliographic records, or nothing for a workbook database without one.
std::optional<std::int64_t> bibliographic_record_count(const std::filesystem::path& db);

}  // namespace ledvora

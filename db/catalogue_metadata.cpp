/*
 * Writes and reads the metadata entries that tell which load filled a working database.
 * renew_load_identity drops the old record and sets a fresh identity; record_load calls it and
 * then adds the source, time and row count, all in one transaction. The readers, catalogue_facts
 * and load_identity, each open their own connection and take the values from the metadata read
 * through it. A key that is not there becomes an absent value, not a failure.
 */
#include "db/catalogue_metadata.hpp"

#include "base/failure_context.hpp"
#include "base/whole_number.hpp"
#include "db/schema.hpp"

#include <array>
#include <random>

namespace ledvora {

namespace {

constexpr std::string_view READ_DATABASE = "прочитати радну базу";

std::optional<std::string> value_of(const Metadata& metadata, std::string_view key)
{
    const auto found = metadata.find(key);
    if (found == metadata.end()) return std::nullopt;
    return found->second;
}

}  // namespace

std::string new_load_id()
{
    std::random_device source;
    constexpr char DIGITS[] = "0123456789abcdef";
    std::string id;
    for (int word = 0; word < 4; ++word) {
        // Each 32-bit word gives eight digits, lowest four bits first: 0x1234abcd becomes
        // "dcba4321". Four words make the 32 digits.
        std::uint32_t bits = source();
        for (int digit = 0; digit < 8; ++digit, bits >>= 4) id += DIGITS[bits & 0xF];
    }
    return id;
}

// Opens no transaction of its own, so the caller must hold one for the deletion and the new
// identity to take effect together. Other keys, such as source_format, are left alone.
std::string renew_load_identity(Connection& connection)
{
    Statement forget = connection.prepare("DELETE FROM metadata WHERE key IN (?1, ?2, ?3, ?4)");
    forget.bind_text(1, SOURCE_PATH_KEY);
    forget.bind_text(2, XRF_PATH_KEY);
    forget.bind_text(3, LOADED_AT_KEY);
    forget.bind_text(4, INVENTORY_ROWS_KEY);
    forget.run();
    std::string id = new_load_id();
    set_metadata(connection, LOAD_ID_KEY, id);
    return id;
}

std::string record_load(const std::filesystem::path& db, const LoadRecord& record)
{
    return in_context("уписати радну базу", db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        Transaction transaction(connection);
        // This replaces whatever identity the database had before, so a caller must keep the one
        // returned here and not an earlier one.
        std::string id = renew_load_identity(connection);
        set_metadata(connection, SOURCE_PATH_KEY, record.source_path);
        // Without an XRF path nothing is written, and the previous load's path does not linger,
        // since renew_load_identity has just deleted it.
        if (record.xrf_path) set_metadata(connection, XRF_PATH_KEY, *record.xrf_path);
        set_metadata(connection, LOADED_AT_KEY, record.loaded_at);
        // Counted within the transaction, so the number belongs to the same content as the
        // identity.
        set_metadata(connection, INVENTORY_ROWS_KEY, std::to_string(inventory_row_count(connection)));
        transaction.commit();
        return id;
    });
}

CatalogueFacts catalogue_facts(const std::filesystem::path& db)
{
    return in_context(READ_DATABASE, db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        const Metadata metadata = metadata_values(connection);
        CatalogueFacts facts;
        facts.source_format = value_of(metadata, "source_format");
        facts.load_id = value_of(metadata, LOAD_ID_KEY);
        facts.source_path = value_of(metadata, SOURCE_PATH_KEY);
        facts.xrf_path = value_of(metadata, XRF_PATH_KEY);
        facts.loaded_at = value_of(metadata, LOADED_AT_KEY);
        const std::optional<std::string> rows = value_of(metadata, INVENTORY_ROWS_KEY);
        // A negative count means not known yet; zero is a valid count for an empty catalogue and
        // must not cause a recount.
        facts.rows = -1;
        // A count of at most 18 digits always fits; a longer one is counted again.
        if (rows && rows->size() <= 18) {
            if (const std::optional<std::uint64_t> n = parse_whole_number(*rows))
                facts.rows = static_cast<std::int64_t>(*n);
        }
        // A database without the count, or one whose count is no number, is counted. Either way
        // it must hold the table of rows, or it is no working database.
        if (facts.rows < 0) {
            facts.rows = inventory_row_count(connection);
        } else {
            // Preparing is enough: SQLite looks up the table when it compiles the statement, so no
            // row is read.
            connection.prepare("SELECT 1 FROM inventory LIMIT 1");
        }
        return facts;
    });
}

// Reads the metadata alone and does not touch the inventory table, so unlike catalogue_facts it
// does not show that the table exists.
std::optional<std::string> load_identity(const std::filesystem::path& db)
{
    return in_context(READ_DATABASE, db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        return value_of(metadata_values(connection), LOAD_ID_KEY);
    });
}

}  // namespace ledvora

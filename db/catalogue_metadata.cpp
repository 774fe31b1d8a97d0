#include "db/catalogue_metadata.hpp"

#include "base/failure_context.hpp"
#include "db/schema.hpp"

#include <array>
#include <map>
#include <random>

namespace ledvora {

namespace {

constexpr std::string_view READ_DATABASE = "прочитати радну базу";

using Metadata = std::map<std::string, std::string, std::less<>>;

Metadata read_metadata(Connection& connection)
{
    Metadata metadata;
    if (!connection.has_table("metadata")) return metadata;
    Statement select = connection.prepare("SELECT key, value FROM metadata");
    while (select.step()) metadata[std::string(select.column_text(0))] = select.column_text(1);
    return metadata;
}

std::optional<std::string> value_of(const Metadata& metadata, std::string_view key)
{
    const auto found = metadata.find(key);
    if (found == metadata.end()) return std::nullopt;
    return found->second;
}

std::int64_t counted_rows(Connection& connection)
{
    Statement count = connection.prepare("SELECT COUNT(*) FROM inventory");
    count.step();
    return count.column_int(0);
}

}  // namespace

std::string new_load_id()
{
    std::random_device source;
    constexpr char DIGITS[] = "0123456789abcdef";
    std::string id;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = source();
        for (int digit = 0; digit < 8; ++digit, bits >>= 4) id += DIGITS[bits & 0xF];
    }
    return id;
}

void renew_load_identity(Connection& connection)
{
    Statement forget = connection.prepare("DELETE FROM metadata WHERE key IN (?1, ?2, ?3, ?4)");
    forget.bind_text(1, SOURCE_PATH_KEY);
    forget.bind_text(2, XRF_PATH_KEY);
    forget.bind_text(3, LOADED_AT_KEY);
    forget.bind_text(4, INVENTORY_ROWS_KEY);
    forget.run();
    set_metadata(connection, LOAD_ID_KEY, new_load_id());
}

std::string record_load(const std::filesystem::path& db, const LoadRecord& record)
{
    return in_context("уписати радну базу", db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        Transaction transaction(connection);
        renew_load_identity(connection);
        set_metadata(connection, SOURCE_PATH_KEY, record.source_path);
        if (record.xrf_path) set_metadata(connection, XRF_PATH_KEY, *record.xrf_path);
        set_metadata(connection, LOADED_AT_KEY, record.loaded_at);
        set_metadata(connection, INVENTORY_ROWS_KEY, std::to_string(counted_rows(connection)));
        const Metadata metadata = read_metadata(connection);
        transaction.commit();
        return *value_of(metadata, LOAD_ID_KEY);
    });
}

CatalogueFacts catalogue_facts(const std::filesystem::path& db)
{
    return in_context(READ_DATABASE, db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        const Metadata metadata = read_metadata(connection);
        CatalogueFacts facts;
        facts.source_format = value_of(metadata, "source_format");
        facts.load_id = value_of(metadata, LOAD_ID_KEY);
        facts.source_path = value_of(metadata, SOURCE_PATH_KEY);
        facts.xrf_path = value_of(metadata, XRF_PATH_KEY);
        facts.loaded_at = value_of(metadata, LOADED_AT_KEY);
        const std::optional<std::string> rows = value_of(metadata, INVENTORY_ROWS_KEY);
        facts.rows = -1;
        if (rows && !rows->empty() && rows->size() < 19 && rows->find_first_not_of("0123456789") == std::string::npos) {
            facts.rows = std::stoll(*rows);
        }
        // A database without the count, or one whose count is no number, is counted. Either way
        // it must hold the table of rows, or it is no working database.
        if (facts.rows < 0) {
            facts.rows = counted_rows(connection);
        } else {
            connection.prepare("SELECT 1 FROM inventory LIMIT 1");
        }
        return facts;
    });
}

std::optional<std::string> load_identity(const std::filesystem::path& db)
{
    return in_context(READ_DATABASE, db, [&] {
        Connection connection(db, Connection::Mode::Existing);
        return value_of(read_metadata(connection), LOAD_ID_KEY);
    });
}

}  // namespace ledvora

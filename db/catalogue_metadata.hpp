#pragma once
// What a working database says of the load that filled it, beside the keys every import writes:
// the source it was loaded from, when, and an identity of that content. Every import gives the
// content a new identity, so a window that holds one can tell that the file it shows was
// replaced meanwhile, by another window or by the command line.
#include "db/sqlite.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ledvora {

inline constexpr std::string_view LOAD_ID_KEY = "load_id";
inline constexpr std::string_view SOURCE_PATH_KEY = "source_path";
inline constexpr std::string_view XRF_PATH_KEY = "xrf_path";
inline constexpr std::string_view LOADED_AT_KEY = "loaded_at";
inline constexpr std::string_view INVENTORY_ROWS_KEY = "inventory_rows";

// 128 bits of the system's random source as 32 lower-case hexadecimal digits.
std::string new_load_id();

// Within an import's transaction: the content gets a new identity, and what was recorded of
// the previous load (its source, its time, its rows) is forgotten. Returns the new identity.
std::string renew_load_identity(Connection& connection);

// What the window records of a load, once its import is complete. Texts are UTF-8; the time
// is UTC in ISO 8601 ("2026-12-03T14:05:09Z").
struct LoadRecord {
    std::string source_path;
    std::optional<std::string> xrf_path;
    std::string loaded_at;
};

// Writes `record` into the database `db`, with its row count, under a new identity; returns
// that identity. Fails naming `db`.
std::string record_load(const std::filesystem::path& db, const LoadRecord& record);

// What a database tells of itself; a key it does not hold is absent. The rows are counted when
// the load did not record them.
struct CatalogueFacts {
    std::optional<std::string> source_format;
    std::optional<std::string> load_id;
    std::optional<std::string> source_path;
    std::optional<std::string> xrf_path;
    std::optional<std::string> loaded_at;
    std::int64_t rows = 0;
};

// Fails naming `db` when it is no working database or cannot be read.
CatalogueFacts catalogue_facts(const std::filesystem::path& db);
// The identity alone; absent for a database no import of this version wrote.
std::optional<std::string> load_identity(const std::filesystem::path& db);

}  // namespace ledvora

#pragma once
// The working databases kept in the application data folder, one per source loaded, as the
// window lists them while no catalogue is shown: what each says of its source and load, or why
// it cannot be read. Plain data; the list widget only shows it.
#include "db/catalogue_metadata.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

struct KeptCatalogue {
    std::filesystem::path db;
    std::uintmax_t bytes = 0;
    std::optional<CatalogueFacts> facts;  // absent when the database cannot be read
    std::string failure;                  // why it cannot be read, as the librarian reads it
    std::string loaded_at;                // UTC, ISO 8601: the load's time, else the file's
};

// True for a name a load gives its working database: "{stem}_{12 hex digits}.sqlite". A
// pending file of a load that runs, and any journal, are not kept databases.
bool is_kept_database_name(std::string_view name);

// The kept databases in `app_data`, the most recently loaded first; none when the folder is
// missing or cannot be read.
std::vector<KeptCatalogue> kept_catalogues(const std::filesystem::path& app_data);

// What the list shows of one, each a text of its own column.
struct KeptLine {
    std::string source;  // the source's file name, or the database's own name
    std::string folder;  // the source's folder, "—" when not known
    std::string loaded;  // local time, "03.12.2026. 14:05"
    std::string rows;
    std::string size;  // "140,2 MB"
};
KeptLine kept_line(const KeptCatalogue& kept);

// A UTC time in ISO 8601 as the librarian's clock shows it, "03.12.2026. 14:05"; "—" for a text
// that is no such time.
std::string local_time_text(std::string_view utc);

// "12 KB", "140,2 MB", "1,3 GB": kilobytes rounded up, the rest to one decimal, with a comma.
std::string size_text(std::uintmax_t bytes);

// The name by which a sentence names a kept catalogue: its source's file name, else its own.
std::string kept_name(const std::filesystem::path& db, const std::optional<std::string>& source_path);

// Removes a kept database and the journal SQLite may have left beside it; a failure names the
// database.
void remove_kept_database(const std::filesystem::path& db);

}  // namespace ledvora

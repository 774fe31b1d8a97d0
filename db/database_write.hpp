#pragma once
// The frame of every write of a working database's content.
#include <cstdint>
#include <filesystem>
#include <functional>

namespace ledvora {

// Runs `write`, which replaces the content of the database at `db` in one transaction. A
// failure names the database; when there was no file at `db` before, it leaves none behind
// (with its journal), so that a failed first import is not mistaken for a database.
std::int64_t write_database(const std::filesystem::path& db, const std::function<std::int64_t()>& write);

}  // namespace ledvora

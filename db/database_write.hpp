#pragma once
// The frame of every write of a working database's content.
#include <cstdint>
#include <filesystem>
#include <functional>

namespace ledvora {

// Runs `write`, which replaces the content of the database file it is given in one
// transaction, and names the database `db` in a failure.
//
// A database that exists is written in place, so that its content is replaced as the command
// line promises; after a failure, the database is opened once more so that SQLite rolls back
// what a failed rollback (a full disk) left in its journal, and the journal goes, wherever the
// disk allows. A new database is written to a temporary file beside `db` and moved there when
// complete, and only when no other program put a file there meanwhile: a failure, or the loser
// of two imports into one new path, removes only what this run made.
std::int64_t write_database(const std::filesystem::path& db,
                            const std::function<std::int64_t(const std::filesystem::path& file)>& write);

}  // namespace ledvora

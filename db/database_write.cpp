#include "db/database_write.hpp"

#include "base/failure_context.hpp"
#include "base/interrupt_cleanup.hpp"
#include "base/replacing_file.hpp"
#include "db/sqlite.hpp"

#include <system_error>

namespace ledvora {

namespace {

std::filesystem::path journal_of(const std::filesystem::path& file)
{
    std::filesystem::path journal = file;
    journal += "-journal";
    return journal;
}

// Opening the database and reading its schema rolls back a hot journal; nothing else is done.
void roll_back_journal(const std::filesystem::path& db)
{
    std::error_code error;
    if (!std::filesystem::exists(journal_of(db), error)) return;
    try {
        Connection connection(db, Connection::Mode::Existing);
        connection.execute("SELECT count(*) FROM sqlite_master");
    } catch (...) {
    }
}

std::int64_t write_new_database(const std::filesystem::path& db,
                                const std::function<std::int64_t(const std::filesystem::path&)>& write)
{
    ReplacingFile file(db, ".tmp");
    const InterruptCleanup journal_cleanup(journal_of(file.temporary()));
    try {
        const std::int64_t written = write(file.temporary());
        file.commit_new();
        return written;
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(journal_of(file.temporary()), ignored);
        throw;
    }
}

}  // namespace

std::int64_t write_database(const std::filesystem::path& db,
                            const std::function<std::int64_t(const std::filesystem::path& file)>& write)
{
    std::error_code error;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(db, error));
    try {
        if (!existed) return write_new_database(db, write);
        try {
            return write(db);
        } catch (...) {
            roll_back_journal(db);
            throw;
        }
    } catch (...) {
        rethrow_in_context("уписати радну базу", db);
    }
}

}  // namespace ledvora

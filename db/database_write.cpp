#include "db/database_write.hpp"

#include "base/failure_context.hpp"
#include "base/file_io.hpp"
#include "base/file_kind.hpp"
#include "base/replacing_file.hpp"
#include "db/sqlite.hpp"

#include <cerrno>
#include <system_error>

namespace ledvora {

namespace {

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
    file.also_remove_on_interrupt(journal_of(file.temporary()));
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
    try {
        // A link is followed: a database it names is written in place, one it names that does
        // not exist yet is made where it points. Anything but a regular file is refused, never
        // replaced or written into.
        const OutputPlace place = output_place(db);
        if (place.kind == FileKind::Missing) return write_new_database(db, write);
        if (place.kind == FileKind::Folder) throw std::system_error(EISDIR, std::generic_category(), path_to_utf8(db));
        if (place.kind != FileKind::Regular) throw std::system_error(not_a_regular_file(place.kind), path_to_utf8(db));
        try {
            return write(place.file);
        } catch (...) {
            roll_back_journal(place.file);
            throw;
        }
    } catch (...) {
        rethrow_in_context("уписати радну базу", db);
    }
}

}  // namespace ledvora

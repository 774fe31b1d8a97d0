#include "db/sqlite.hpp"

#include "base/absolute_path.hpp"
#include "base/failure.hpp"
#include "base/file_io.hpp"
#include "base/quoted_name.hpp"
#include "base/replacing_file.hpp"
#include "base/system_causes.hpp"
#include "db/sqlite_causes.hpp"

#include <system_error>

#include <sqlite3.h>

namespace ledvora {

namespace {

// The failure of the connection's last call. Where the operating system refused to open or
// write the file, its own cause says more than SQLite's.
SqliteError error_of(sqlite3* db)
{
    if (!db) return SqliteError(SQLITE_NOMEM, sqlite_cause(SQLITE_NOMEM));
    const int code = sqlite3_extended_errcode(db);
    const int system_error = sqlite3_system_errno(db);
    const int primary = code & 0xff;
    if (system_error != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR)) {
        return SqliteError(code, system_cause(std::error_code(system_error, std::system_category())));
    }
    return SqliteError(code, sqlite_cause(code));
}

[[noreturn]] void throw_error(sqlite3* db)
{
    throw error_of(db);
}

// SQLite opens a database by its full name, links resolved, and refuses a name longer than its
// file system layer holds (512 bytes on POSIX) with a cause that does not fit ("not found", an
// invalid argument): such a path is refused here as too long. The name it must hold is the
// journal's, eight bytes longer, which SQLite works out even to read.
void check_name_fits(const std::filesystem::path& path)
{
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs) return;
    std::error_code error;
    std::filesystem::path full = absolute_path(path, error);
    if (error) return;
    const std::filesystem::path resolved = resolved_path(full, error);
    if (!error) full = resolved;
    if (path_to_utf8(journal_of(full)).size() > static_cast<std::size_t>(vfs->mxPathname)) {
        throw SqliteError(SQLITE_CANTOPEN, system_cause(std::make_error_code(std::errc::filename_too_long)));
    }
}

// How long a statement waits for a lock another connection holds before it fails as busy.
constexpr int BUSY_WAIT_MILLISECONDS = 500;

}  // namespace

Connection::Connection(const std::filesystem::path& path, Mode mode)
{
    const int flags = mode == Mode::ReadOnly   ? SQLITE_OPEN_READONLY
                      : mode == Mode::Existing ? SQLITE_OPEN_READWRITE
                                               : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const std::string name = path_to_utf8(path);
    std::error_code error;
    if (mode == Mode::Existing && !std::filesystem::exists(path, error) && !error) {
        throw FileNotFound("Радна база " + quoted_name(name) + " не постоји.");
    }
    check_name_fits(path);
    if (sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        SqliteError failure = error_of(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        // Windows refuses to open a folder as a file with "access denied" or "not found"; the
        // folder itself is the cause the librarian can act on, on every system.
        if (std::filesystem::is_directory(path, error)) {
            failure = SqliteError(failure.code, system_cause(std::make_error_code(std::errc::is_a_directory)));
        }
        throw failure;
    }
    // On Windows two readers that take their shared lock at the same instant meet on one lock
    // byte, and one of them would fail at once; waiting briefly lets both read. A database that
    // another program is writing still fails soon, on whichever thread asks.
    sqlite3_busy_timeout(db_, BUSY_WAIT_MILLISECONDS);
}

Connection::~Connection()
{
    sqlite3_close_v2(db_);
}

void Connection::execute(std::string_view sql)
{
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) throw_error(db_);
}

Statement Connection::prepare(std::string_view sql)
{
    return Statement(db_, sql);
}

bool Connection::has_table(std::string_view name)
{
    Statement query = prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    query.bind_text(1, name);
    return query.step();
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db)
{
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        throw_error(db_);
    }
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_)
{
    other.stmt_ = nullptr;
}

void Statement::fail() const
{
    throw_error(db_);
}

void Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail();
}

void Statement::bind_text(int index, std::string_view text)
{
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
        fail();
    }
}

void Statement::bind_blob(int index, std::string_view bytes)
{
    // A zero-length blob still has to be a blob, not NULL.
    static const char empty = 0;
    const void* data = bytes.empty() ? &empty : bytes.data();
    if (sqlite3_bind_blob64(stmt_, index, data, bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) fail();
}

void Statement::bind_text_in_place(int index, std::string_view text)
{
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) fail();
}

void Statement::bind_blob_in_place(int index, std::string_view bytes)
{
    static const char empty = 0;
    const void* data = bytes.empty() ? &empty : bytes.data();
    if (sqlite3_bind_blob64(stmt_, index, data, bytes.size(), SQLITE_STATIC) != SQLITE_OK) fail();
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail();
}

void Statement::run()
{
    while (step()) {
    }
    reset();
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
}

int Statement::column_count() const
{
    return sqlite3_column_count(stmt_);
}

std::int64_t Statement::column_int(int index) const
{
    return sqlite3_column_int64(stmt_, index);
}

std::string_view Statement::column_text(int index) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    const int size = sqlite3_column_bytes(stmt_, index);
    return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view{};
}

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    connection_.execute("BEGIN");
}

Transaction::~Transaction()
{
    if (open_) sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    connection_.execute("COMMIT");
    open_ = false;
}

}  // namespace ledvora

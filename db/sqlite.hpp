#pragma once
// A thin RAII layer over SQLite: one connection, prepared statements, a transaction guard.
// A failure of SQLite travels as SqliteError with its result code and a Serbian cause.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ledvora {

struct SqliteError : std::runtime_error {
    // `cause` is the Serbian text the user reads.
    SqliteError(int result_code, const std::string& cause) : std::runtime_error(cause), code(result_code) {}
    int code;
};

class Statement;

class Connection {
public:
    // Existing: a database that must already exist, opened for writing too, so that SQLite can
    // roll back what an interrupted import left in its journal before it is read; a missing
    // file fails as FileNotFound and is never created.
    enum class Mode { ReadOnly, Existing, ReadWriteCreate };
    Connection(const std::filesystem::path& path, Mode mode);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void execute(std::string_view sql);
    Statement prepare(std::string_view sql);
    bool has_table(std::string_view name);
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    // Parameters are numbered from 1.
    void bind(int index, std::int64_t value);
    void bind_text(int index, std::string_view text);
    void bind_blob(int index, std::string_view bytes);
    // The same without a copy, for the inserts of an import: the bytes must stay as they are
    // until the statement has run, and be bound anew before it runs again.
    void bind_text_in_place(int index, std::string_view text);
    void bind_blob_in_place(int index, std::string_view bytes);
    // True while a row is available; false when done.
    bool step();
    // Runs a statement that returns no rows, then resets it for the next use.
    void run();
    void reset();

    int column_count() const;
    std::int64_t column_int(int index) const;
    std::string_view column_text(int index) const;

private:
    [[noreturn]] void fail() const;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Begins a transaction; rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool open_ = true;
};

}  // namespace ledvora

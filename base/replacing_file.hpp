#pragma once
// An output written beside its target under a temporary name and moved into place only when
// complete: a failure or an interruption leaves the previous file at the target as it was.
// The one way the program replaces a file. What is not a regular file is never replaced: a
// link is written through, a pipe or a device (where the caller allows it) written into, and
// anything else refused.
#include "base/interrupt_cleanup.hpp"
#include "base/writer_lock.hpp"

#include <filesystem>
#include <string_view>

namespace ledvora {

// A new, empty file in `folder` named `prefix`, random hexadecimal digits and `ending`, never
// one that exists, held open and locked by its writer (see WriterLock).
struct CreatedFile {
    std::filesystem::path path;
    WriterLock lock;
};

// Creates such a file; std::system_error when none can be created. With `cleanup`, each name
// is kept there before its file is created.
CreatedFile create_unique_file(const std::filesystem::path& folder, std::string_view prefix, std::string_view ending,
                               InterruptCleanup* cleanup = nullptr);

// How an output treats a target that is a named pipe or a character device (standard output,
// /dev/null, NUL).
enum class StreamTarget {
    Refused,           // files the program keeps for itself: the settings, databases
    WrittenInto,       // written straight into it, no temporary file (the book)
    CopiedFromScratch  // written to a temporary file in the system's temporary folder, then
                       // copied into it (the workbook, whose library needs a file it can seek in)
};

class ReplacingFile {
public:
    // Creates the temporary file, empty, beside the file the write replaces (the target, or
    // the file its links name): that file's name (cut short where the whole would pass the 255
    // bytes a name may hold), ".~", this process's id, "-", random digits and `ending`. It is
    // locked while it lives and removed also when the program is
    // interrupted. Leftovers of earlier runs for the same file, which no writer holds any more,
    // are removed first (with a journal SQLite left beside them).
    // std::system_error naming the target when it is a folder, or a pipe, a device or a socket
    // that `streams` does not allow, or when the temporary file cannot be created.
    explicit ReplacingFile(std::filesystem::path target, std::string_view ending = ".tmp",
                           StreamTarget streams = StreamTarget::Refused);
    // Removes the temporary file unless it was moved into place.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Where the caller writes: the temporary file, or a pipe or device target itself.
    const std::filesystem::path& temporary() const { return temporary_; }
    // Also removes `companion` (SQLite's journal of the temporary file) when interrupted.
    void also_remove_on_interrupt(const std::filesystem::path& companion);
    // Forces the finished temporary file to the disk, then moves it over the file it replaces;
    // a scratch file is copied into its pipe or device instead. Nothing is left to do for a
    // target written into.
    void commit();
    // The same, but only where nothing stands at the target: a file another program put there
    // meanwhile stays, and this fails with EEXIST (the temporary file is then removed).
    void commit_new();

private:
    std::filesystem::path target_;
    std::filesystem::path replaced_;  // the file moved over: the target or what its links name
    std::filesystem::path temporary_;
    StreamTarget stream_ = StreamTarget::Refused;  // how a pipe or device target is written
    bool into_stream_ = false;
    InterruptCleanup cleanup_;
    WriterLock lock_;
    bool committed_ = false;
};

// SQLite's rollback journal beside a database file.
std::filesystem::path journal_of(const std::filesystem::path& database);

// Removes the files in `target`'s folder that runs which no longer write left while writing
// `target` with `ending` (see ReplacingFile), and the journals beside them; failures are
// ignored. A file is a leftover when no writer holds its lock; in a folder whose file system
// does not carry locks between computers, only when it is also older than any run lasts.
void remove_leftovers(const std::filesystem::path& target, std::string_view ending);

}  // namespace ledvora

#pragma once
// The lock a writer holds on its temporary file for as long as it writes, so that a run
// cleaning up leftovers tells a live file from a stale one by the file itself, not by a process
// id: a writer in another container or PID namespace, or on another computer, has ids of its
// own.
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

namespace ledvora {

class WriterLock {
public:
    WriterLock() = default;
    WriterLock(WriterLock&& other) noexcept;
    WriterLock& operator=(WriterLock&& other) noexcept;
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;
    ~WriterLock() { release(); }

    // Creates `file`, which must not exist, and locks it. Nothing, with `error` set, when it
    // cannot be created; a name that exists, or one that a clean-up took away before the lock
    // was held, fails with EEXIST, so that the caller tries another name. Where the file system
    // keeps no locks, the file is created without one (clean-ups then go by its age).
    static std::optional<WriterLock> create(const std::filesystem::path& file, std::error_code& error);

    // Forces the file's content to the disk, whichever handle wrote it; std::system_error.
    void flush() const;
    // Lets the lock go (after the file was moved into place or removed).
    void release() noexcept;

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// Removes `file`, a temporary file named as some run's, when it is certainly stale: no writer
// holds its lock, and either `lock_tells` (the lock would be seen, see below) or it was last
// written longer ago than `no_run_lasts`. Where no lock can be tried, only the age tells.
// True when it was removed.
bool remove_if_stale(const std::filesystem::path& file, bool lock_tells, std::chrono::seconds no_run_lasts);

// True where every writer into `folder` takes its locks where this run sees them: a local
// disk. A network share may keep a lock on the computer that took it (NFS without its lock
// service, a FUSE file system, an SMB mount without byte-range locks), so there a lock that
// can be taken does not prove the writer gone.
bool locks_reach_every_writer(const std::filesystem::path& folder);

}  // namespace ledvora

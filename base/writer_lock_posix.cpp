#include "base/writer_lock.hpp"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace ledvora {

namespace {

// One byte far past any content, the same on every system: no writer reads or writes there,
// and SQLite's own locks lie at 1 GiB.
constexpr off_t LOCK_OFFSET = off_t{1} << 62;

// Locks on the open file description (not the process): closing another descriptor of the
// file (SQLite's, the workbook library's) does not drop them, and they conflict with those of
// other descriptions in this process too.
int try_lock(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = LOCK_OFFSET;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

bool held_by_another(int error)
{
    return error == EAGAIN || error == EACCES;
}

}  // namespace

WriterLock::WriterLock(WriterLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

WriterLock& WriterLock::operator=(WriterLock&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

std::optional<WriterLock> WriterLock::create(const std::filesystem::path& file, std::error_code& error)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category());
        return std::nullopt;
    }
    const int locked = try_lock(fd, F_WRLCK);
    struct stat info {};
    // A clean-up that found the new file before its lock was held is removing it: its name is
    // given up.
    if (held_by_another(locked) || (locked == 0 && (::fstat(fd, &info) != 0 || info.st_nlink == 0))) {
        ::unlink(file.c_str());
        ::close(fd);
        error = std::make_error_code(std::errc::file_exists);
        return std::nullopt;
    }
    error.clear();
    WriterLock lock;
    lock.fd_ = fd;
    return lock;
}

void WriterLock::flush() const
{
    if (::fsync(fd_) != 0) throw std::system_error(errno, std::generic_category());
}

void WriterLock::release() noexcept
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool remove_if_stale(const std::filesystem::path& file, bool lock_tells, std::chrono::seconds no_run_lasts)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info {};
    bool removed = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // A read lock conflicts with the writer's; it is held while the file is removed, so
        // that a writer that has just created the file cannot take its lock meanwhile.
        const int probe = try_lock(fd, F_RDLCK);
        const bool old = std::time(nullptr) - info.st_mtime > static_cast<std::time_t>(no_run_lasts.count());
        const bool stale = !held_by_another(probe) && ((probe == 0 && lock_tells) || old);
        removed = stale && ::unlink(file.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

bool locks_reach_every_writer(const std::filesystem::path& folder)
{
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0) return false;
    // The local file systems, by their magic numbers (linux/magic.h): their locks are the
    // kernel's own, seen by every process of the machine, containers and namespaces included.
    switch (static_cast<std::uint32_t>(info.f_type)) {
    case 0xEF53u:      // ext2, ext3, ext4
    case 0x58465342u:  // XFS
    case 0x9123683Eu:  // Btrfs
    case 0x01021994u:  // tmpfs
    case 0x858458F6u:  // ramfs
    case 0x794C7630u:  // overlayfs
    case 0xF2F52010u:  // F2FS
    case 0x2FC12FC1u:  // ZFS
    case 0x3153464Au:  // JFS
    case 0x52654973u:  // ReiserFS
    case 0xCA451A4Eu:  // bcachefs
    case 0x00004D44u:  // FAT
    case 0x2011BAB0u:  // exFAT
    case 0x7366746Eu:  // NTFS (ntfs3)
    case 0x5346544Eu:  // NTFS
    case 0x15013346u:  // UDF
        return true;
    default: return false;
    }
}

}  // namespace ledvora

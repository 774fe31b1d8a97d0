#include "base/writer_lock.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include <windows.h>

namespace ledvora {

namespace {

// One byte far past any content, the same on every system. Windows locks are mandatory: no
// handle may read or write a locked byte, so the byte lies where no writer ever reaches
// (SQLite's own locks lie at 1 GiB).
constexpr DWORD LOCK_OFFSET_HIGH = 0x40000000u;  // 2^62

OVERLAPPED lock_place()
{
    OVERLAPPED place{};
    place.Offset = 0;
    place.OffsetHigh = LOCK_OFFSET_HIGH;
    return place;
}

// Every handle the program opens on its temporary files lets the others read, write and
// remove it (SQLite and the C library share reading and writing).
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool delete_pending(HANDLE file)
{
    FILE_STANDARD_INFO info{};
    return GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) && info.DeletePending;
}

std::uint64_t ticks(FILETIME time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

WriterLock::WriterLock(WriterLock&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

WriterLock& WriterLock::operator=(WriterLock&& other) noexcept
{
    if (this != &other) {
        release();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

std::optional<WriterLock> WriterLock::create(const std::filesystem::path& file, std::error_code& error)
{
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, SHARE_ALL, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        error = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS
                    ? std::make_error_code(std::errc::file_exists)
                    : std::error_code(static_cast<int>(code), std::system_category());
        return std::nullopt;
    }
    OVERLAPPED place = lock_place();
    const bool locked = LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place) != 0;
    const bool taken = !locked && GetLastError() == ERROR_LOCK_VIOLATION;
    // A clean-up that found the new file before its lock was held is removing it: its name is
    // given up.
    if (taken || (locked && delete_pending(handle))) {
        DeleteFileW(file.c_str());
        CloseHandle(handle);
        error = std::make_error_code(std::errc::file_exists);
        return std::nullopt;
    }
    error.clear();
    WriterLock lock;
    lock.handle_ = handle;
    return lock;
}

void WriterLock::flush() const
{
    if (!FlushFileBuffers(static_cast<HANDLE>(handle_))) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
    }
}

void WriterLock::release() noexcept
{
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}

bool remove_if_stale(const std::filesystem::path& file, bool lock_tells, std::chrono::seconds no_run_lasts)
{
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    bool removed = false;
    if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0) {
        // A shared lock conflicts with the writer's; it is held while the file is removed, so
        // that a writer that has just created the file cannot take its lock meanwhile.
        OVERLAPPED place = lock_place();
        const bool unlocked = LockFileEx(handle, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place) != 0;
        const bool held = !unlocked && GetLastError() == ERROR_LOCK_VIOLATION;
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        // File times count 100 ns.
        const bool old = ticks(now) > ticks(info.ftLastWriteTime) &&
                         ticks(now) - ticks(info.ftLastWriteTime) >
                             static_cast<std::uint64_t>(no_run_lasts.count()) * 10'000'000u;
        const bool stale = !held && ((unlocked && lock_tells) || old);
        removed = stale && DeleteFileW(file.c_str());
        if (unlocked) {
            OVERLAPPED again = lock_place();
            UnlockFileEx(handle, 0, 1, 0, &again);
        }
    }
    CloseHandle(handle);
    return removed;
}

bool locks_reach_every_writer(const std::filesystem::path& folder)
{
    std::wstring full(32768, L'\0');
    const DWORD length = GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) return false;
    full.resize(length);
    if (full.starts_with(L"\\\\?\\UNC\\")) return false;
    if (full.starts_with(L"\\\\?\\")) full.erase(0, 4);
    // A share named by its server (\\server\share) is a network share; so is a mapped drive.
    if (full.size() < 3 || full[1] != L':') return false;
    const std::wstring root = full.substr(0, 3);
    const UINT type = GetDriveTypeW(root.c_str());
    return type == DRIVE_FIXED || type == DRIVE_REMOVABLE || type == DRIVE_RAMDISK;
}

}  // namespace ledvora

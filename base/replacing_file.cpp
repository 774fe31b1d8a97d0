#include "base/replacing_file.hpp"

#include "base/file_io.hpp"
#include "base/process_id.hpp"

#include <optional>
#include <random>
#include <string>
#include <system_error>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#endif

namespace ledvora {

std::filesystem::path create_unique_file(const std::filesystem::path& folder, std::string_view prefix,
                                         std::string_view ending, InterruptCleanup* cleanup)
{
    std::random_device entropy;
    std::mt19937_64 random(static_cast<std::uint64_t>(entropy()) << 32 ^ entropy());
    std::filesystem::path name;
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
        name = folder / path_from_utf8(std::string(prefix) + digits + std::string(ending));
        if (cleanup) cleanup->watch(name);
#ifdef _WIN32
        const int fd = _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        error = errno;
        if (fd >= 0) {
            _close(fd);
            return name;
        }
#else
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        error = errno;
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
#endif
        if (error != EEXIST) break;
    }
    if (cleanup) cleanup->release();
    throw std::system_error(error, std::generic_category(), path_to_utf8(name));
}

namespace {

// The temporary names of `target`'s writers: the target's name and ".~".
std::string temporary_prefix(const std::filesystem::path& target)
{
    return path_to_utf8(target.filename()) + ".~";
}

bool all_of_kind(std::string_view text, bool (*kind)(char))
{
    if (text.empty()) return false;
    for (const char c : text) {
        if (!kind(c)) return false;
    }
    return true;
}

// The writer's process id in a temporary name's middle part, "<id>-<16 hex digits>".
std::optional<std::uint64_t> writer_of(std::string_view middle)
{
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos || dash > 19 || middle.size() - dash - 1 != 16) return std::nullopt;
    const auto decimal = [](char c) { return c >= '0' && c <= '9'; };
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    if (!all_of_kind(middle.substr(0, dash), decimal) || !all_of_kind(middle.substr(dash + 1), hex)) {
        return std::nullopt;
    }
    std::uint64_t id = 0;
    for (const char c : middle.substr(0, dash)) id = id * 10 + static_cast<std::uint64_t>(c - '0');
    return id;
}

}  // namespace

void remove_leftovers(const std::filesystem::path& target, std::string_view ending)
{
    const std::string prefix = temporary_prefix(target);
    const std::uint64_t own = current_process_id();
    std::error_code error;
    std::filesystem::directory_iterator entries(target.parent_path().empty() ? "." : target.parent_path(), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = path_to_utf8(entries->path().filename());
        if (!name.starts_with(prefix)) continue;
        std::string_view rest = std::string_view(name).substr(prefix.size());
        if (rest.ends_with("-journal")) rest.remove_suffix(std::string_view("-journal").size());
        if (!rest.ends_with(ending)) continue;
        rest.remove_suffix(ending.size());
        const std::optional<std::uint64_t> writer = writer_of(rest);
        if (!writer || *writer == own || process_is_running(*writer)) continue;
        std::error_code ignored;
        std::filesystem::remove(entries->path(), ignored);
    }
}

ReplacingFile::ReplacingFile(std::filesystem::path target, std::string_view ending) : target_(std::move(target))
{
    remove_leftovers(target_, ending);
    temporary_ = create_unique_file(target_.parent_path(),
                                    temporary_prefix(target_) + std::to_string(current_process_id()) + "-", ending,
                                    &cleanup_);
}

ReplacingFile::~ReplacingFile()
{
    if (committed_) return;
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

void flush_to_disk(const std::filesystem::path& path)
{
#ifdef _WIN32
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), path_to_utf8(path));
    }
    const bool flushed = FlushFileBuffers(file) != 0;
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!flushed) throw std::system_error(static_cast<int>(error), std::system_category(), path_to_utf8(path));
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), path_to_utf8(path));
    const bool flushed = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!flushed) throw std::system_error(error, std::generic_category(), path_to_utf8(path));
#endif
}

void ReplacingFile::commit()
{
    flush_to_disk(temporary_);
#ifdef _WIN32
    if (!MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        // Windows denies access where a folder stands; the user is told it is a folder.
        std::error_code ignored;
        if (error == ERROR_ACCESS_DENIED && std::filesystem::is_directory(target_, ignored)) {
            throw std::system_error(EISDIR, std::generic_category(), path_to_utf8(target_));
        }
        throw std::system_error(static_cast<int>(error), std::system_category(), path_to_utf8(target_));
    }
#else
    std::filesystem::rename(temporary_, target_);
#endif
    committed_ = true;
    cleanup_.release();
}

void ReplacingFile::commit_new()
{
    flush_to_disk(temporary_);
#ifdef _WIN32
    if (!MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            throw std::system_error(EEXIST, std::generic_category(), path_to_utf8(target_));
        }
        throw std::system_error(static_cast<int>(error), std::system_category(), path_to_utf8(target_));
    }
#else
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) != 0) {
        int error = errno;
        // A file system without the flag: a hard link is made only where no name stands either.
        if (error == EINVAL || error == ENOSYS) {
            if (::link(temporary_.c_str(), target_.c_str()) == 0) {
                std::error_code ignored;
                std::filesystem::remove(temporary_, ignored);
                committed_ = true;
                cleanup_.release();
                return;
            }
            error = errno;
        }
        throw std::system_error(error, std::generic_category(), path_to_utf8(target_));
    }
#endif
    committed_ = true;
    cleanup_.release();
}

}  // namespace ledvora

#include "base/replacing_file.hpp"

#include "base/file_io.hpp"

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
                                         std::string_view ending)
{
    std::random_device entropy;
    std::mt19937_64 random(static_cast<std::uint64_t>(entropy()) << 32 ^ entropy());
    std::filesystem::path name;
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
        name = folder / path_from_utf8(std::string(prefix) + digits + std::string(ending));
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
    throw std::system_error(error, std::generic_category(), path_to_utf8(name));
}

ReplacingFile::ReplacingFile(std::filesystem::path target, std::string_view ending)
    : target_(std::move(target)),
      temporary_(create_unique_file(target_.parent_path(), path_to_utf8(target_.filename()) + ".~", ending))
{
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
                return;
            }
            error = errno;
        }
        throw std::system_error(error, std::generic_category(), path_to_utf8(target_));
    }
#endif
    committed_ = true;
}

}  // namespace ledvora

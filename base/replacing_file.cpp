#include "base/replacing_file.hpp"

#include "base/file_io.hpp"

#include <random>
#include <string>
#include <system_error>

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ledvora {

namespace {

std::filesystem::path temporary_name(const std::filesystem::path& target)
{
    std::random_device random;
    const std::string suffix = ".~" + std::to_string(random() % 1000000000u) + ".tmp";
    std::filesystem::path name = target;
    name += path_from_utf8(suffix);
    return name;
}

}  // namespace

ReplacingFile::ReplacingFile(std::filesystem::path target)
    : target_(std::move(target)), temporary_(temporary_name(target_))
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

}  // namespace ledvora

#include "base/file_io.hpp"

#include "base/failure.hpp"
#include "base/failure_context.hpp"
#include "base/file_kind.hpp"
#include "base/quoted_name.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ledvora {

std::filesystem::path path_from_utf8(std::string_view utf8)
{
    std::u8string text(utf8.size(), u8'\0');
    std::memcpy(text.data(), utf8.data(), utf8.size());
    return std::filesystem::path(text);
}

std::string path_to_utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::optional<std::string> name_extension(std::string_view name)
{
    const std::size_t first_non_dot = name.find_first_not_of('.');
    if (first_non_dot == std::string_view::npos) return std::nullopt;
    if (name.find('.', first_non_dot) == std::string_view::npos) return std::nullopt;
    return std::string(name.substr(name.rfind('.')));
}

namespace {

[[noreturn]] void throw_os_error(int error, const std::filesystem::path& path)
{
    const std::string where = path_to_utf8(path);
    if (error == ENOENT) throw FileNotFound("Фајл " + quoted_name(where) + " не постоји.");
    throw std::system_error(error, std::generic_category(), where);
}

// What is read must be a regular file: a folder fails as one, a pipe, a device or a socket
// as what it is (a pipe would otherwise wait for a writer, a device never end).
[[noreturn]] void refuse_kind(FileKind kind, const std::filesystem::path& path)
{
    if (kind == FileKind::Folder) throw_os_error(EISDIR, path);
    throw std::system_error(not_a_regular_file(kind), path_to_utf8(path));
}

#ifdef _WIN32
// Why a file could not be opened for reading. Windows refuses to open a folder as a file with
// "access denied"; the user is told it is a folder, as on POSIX.
int reading_error(int error, const std::filesystem::path& path)
{
    std::error_code ignored;
    if (error == EACCES && std::filesystem::is_directory(path, ignored)) return EISDIR;
    return error;
}

// A device (CON, NUL, COM1) or a pipe opened by its name is refused.
void check_opened_kind(std::FILE* file, const std::filesystem::path& path)
{
    const DWORD type = GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
    if (type == FILE_TYPE_DISK) return;
    std::fclose(file);
    refuse_kind(type == FILE_TYPE_PIPE ? FileKind::Fifo : FileKind::CharacterDevice, path);
}
#else
// The file opened for reading, only when it is a regular file. The open does not wait: a
// pipe is refused before anyone writes into it.
FileKind kind_of(mode_t mode)
{
    return S_ISREG(mode)    ? FileKind::Regular
           : S_ISDIR(mode)  ? FileKind::Folder
           : S_ISFIFO(mode) ? FileKind::Fifo
           : S_ISCHR(mode)  ? FileKind::CharacterDevice
           : S_ISBLK(mode)  ? FileKind::BlockDevice
           : S_ISSOCK(mode) ? FileKind::Socket
                            : FileKind::Other;
}

int open_regular(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat info {};
    if (fd < 0) {
        const int error = errno;
        // What cannot be opened at all (a socket) is named for what it is.
        if (error != ENOENT && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            refuse_kind(kind_of(info.st_mode), path);
        }
        throw_os_error(error, path);
    }
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw_os_error(error, path);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        refuse_kind(kind_of(info.st_mode), path);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
#endif

}  // namespace

// `mode` is "rb" or "wb"; on Windows the name goes by its wide form.
std::FILE* open_file(const std::filesystem::path& path, const char* mode)
{
#ifdef _WIN32
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wide_mode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

std::FILE* open_for_reading(const std::filesystem::path& path)
{
#ifdef _WIN32
    std::FILE* file = open_file(path, "rb");
    if (!file) throw_os_error(reading_error(errno, path), path);
    check_opened_kind(file, path);
    return file;
#else
    const int fd = open_regular(path);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        throw_os_error(error, path);
    }
    return file;
#endif
}

std::FILE* open_for_writing(const std::filesystem::path& path)
{
    std::FILE* file = open_file(path, "wb");
    if (!file) throw std::system_error(errno, std::generic_category(), path_to_utf8(path));
    return file;
}

void write_file_bytes(const std::filesystem::path& path, std::string_view bytes)
{
    UniqueFile file(open_for_writing(path));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    const int write_error = errno;
    if (!written) throw std::system_error(write_error, std::generic_category(), path_to_utf8(path));
    if (std::fclose(file.release()) != 0) throw std::system_error(errno, std::generic_category(), path_to_utf8(path));
}

std::uint64_t flush_and_measure(std::FILE* stream)
{
    if (std::fflush(stream) != 0) throw std::system_error(errno, std::generic_category());
    if (std::ferror(stream)) throw std::system_error(EIO, std::generic_category());
#ifdef _WIN32
    struct _stat64 info {};
    if (_fstat64(_fileno(stream), &info) != 0) throw std::system_error(errno, std::generic_category());
#else
    struct stat info {};
    if (::fstat(::fileno(stream), &info) != 0) throw std::system_error(errno, std::generic_category());
#endif
    return info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

std::string read_whole_file(const std::filesystem::path& path)
{
    return in_context("прочитати фајл", path, [&] { return read_file_bytes(path); });
}

std::string read_file_bytes(const std::filesystem::path& path)
{
#ifdef _WIN32
    UniqueFile file(open_for_reading(path));
    std::string data;
    char buffer[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        data.append(buffer, got);
        if (got < sizeof buffer) {
            if (std::ferror(file.get())) throw_os_error(errno, path);
            break;
        }
    }
    return data;
#else
    const int fd = open_regular(path);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw_os_error(errno, path);
    std::string data;
    if (info.st_size > 0) data.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw_os_error(errno, path);
        }
        if (got == 0) break;
        data.append(buffer, static_cast<std::size_t>(got));
    }
    return data;
#endif
}

}  // namespace ledvora

#include "base/positional_file.hpp"

#include "base/failure.hpp"
#include "base/file_io.hpp"
#include "base/quoted_name.hpp"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ledvora {

namespace {

[[noreturn]] void fail_system(int error, const std::filesystem::path& path)
{
    throw std::system_error(error != 0 ? error : EIO, std::generic_category(), path_to_utf8(path));
}

[[noreturn]] void fail_shortened(const std::filesystem::path& path)
{
    throw Failure("Фајл " + quoted_name(path_to_utf8(path)) + " се скратио док је читан.");
}

}  // namespace

PositionalFile::PositionalFile(const std::filesystem::path& path) : file_(open_for_reading(path)), path_(path)
{
    // The size comes from the open file itself, so it describes what is read.
#ifdef _WIN32
    struct _stat64 info {};
    if (_fstat64(_fileno(file_.get()), &info) != 0) fail_system(errno, path_);
#else
    struct stat info {};
    if (::fstat(::fileno(file_.get()), &info) != 0) fail_system(errno, path_);
#endif
    size_ = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

void PositionalFile::read_at(std::uint64_t offset, char* buffer, std::size_t count) const
{
#ifdef _WIN32
    // The stream is used only here, so a seek before each read is all its position needs.
    if (_fseeki64(file_.get(), static_cast<__int64>(offset), SEEK_SET) != 0) fail_system(errno, path_);
    const std::size_t got = std::fread(buffer, 1, count, file_.get());
    if (got < count) {
        if (std::ferror(file_.get())) fail_system(errno, path_);
        fail_shortened(path_);
    }
#else
    // pread leaves the stream's own position and buffer alone; they are never used.
    const int fd = ::fileno(file_.get());
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            fail_system(errno, path_);
        }
        if (got == 0) fail_shortened(path_);
        done += static_cast<std::size_t>(got);
    }
#endif
}

}  // namespace ledvora

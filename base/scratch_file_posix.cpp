/*
 * Opens a scratch file without a name where O_TMPFILE works, otherwise under a name that is
 * removed right after opening. Either way the data is reached only through the stream returned.
 */
#include "base/scratch_file.hpp"

#include "base/replacing_file.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace ledvora {

namespace {

UniqueFile stream_of(int fd, const std::filesystem::path& folder)
{
    std::FILE* file = ::fdopen(fd, "w+b");
    if (!file) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(), path_to_utf8(folder));
    }
    return UniqueFile(file);
}

}  // namespace

UniqueFile open_scratch_file(const std::filesystem::path& folder)
{
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
#ifdef O_TMPFILE
    if (const int fd = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); fd >= 0)
        return stream_of(fd, where);
#endif
    // Where the file system has no unnamed files: a named one, unlinked at once.
    const std::filesystem::path name = create_unique_file(where, ".~ledvora-", ".part").path;
    const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    // Kept from open, because unlink may change errno; the name is removed even when open failed.
    const int error = errno;
    ::unlink(name.c_str());
    if (fd < 0) throw std::system_error(error, std::generic_category(), path_to_utf8(where));
    return stream_of(fd, where);
}

}  // namespace ledvora

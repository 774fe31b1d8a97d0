#include "base/file_kind.hpp"

#include "base/file_io.hpp"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace ledvora {

namespace {

FileKind kind_of(mode_t mode)
{
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISCHR(mode)) return FileKind::CharacterDevice;
    if (S_ISBLK(mode)) return FileKind::BlockDevice;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    return FileKind::Other;
}

[[noreturn]] void fail(int error, const std::filesystem::path& target)
{
    throw std::system_error(error, std::generic_category(), path_to_utf8(target));
}

// The name at the end of a chain of links of which the last names nothing (yet): where a
// write through `link` creates its file.
std::filesystem::path end_of_dangling_link(const std::filesystem::path& link)
{
    // As many links as the system itself follows in one path.
    constexpr int MAX_LINKS = 40;
    std::filesystem::path current = link;
    for (int hop = 0; hop < MAX_LINKS; ++hop) {
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error) fail(error.value(), link);
        current = next.is_absolute() ? next : current.parent_path() / next;
        struct stat info {};
        // What came into being there meanwhile is written as any target is.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    }
    fail(ELOOP, link);
}

}  // namespace

OutputPlace output_place(const std::filesystem::path& target)
{
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) return {FileKind::Missing, target};
    if (!S_ISLNK(info.st_mode)) return {kind_of(info.st_mode), target};
    // The system follows the links itself, those of /proc (/dev/stdout) included.
    if (::stat(target.c_str(), &info) != 0) {
        if (errno != ENOENT) fail(errno, target);
        return {FileKind::Missing, end_of_dangling_link(target)};
    }
    const FileKind kind = kind_of(info.st_mode);
    if (kind != FileKind::Regular) return {kind, target};
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(target.c_str(), nullptr), &std::free);
    if (!real) fail(errno, target);
    return {kind, std::filesystem::path(real.get())};
}

}  // namespace ledvora

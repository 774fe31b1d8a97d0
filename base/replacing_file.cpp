#include "base/replacing_file.hpp"

#include "base/broken_pipe.hpp"
#include "base/file_io.hpp"
#include "base/file_kind.hpp"
#include "base/process_id.hpp"

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#endif

namespace ledvora {

CreatedFile create_unique_file(const std::filesystem::path& folder, std::string_view prefix, std::string_view ending,
                               InterruptCleanup* cleanup)
{
    std::random_device entropy;
    std::mt19937_64 random(static_cast<std::uint64_t>(entropy()) << 32 ^ entropy());
    std::filesystem::path name;
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
        name = folder / path_from_utf8(std::string(prefix) + digits + std::string(ending));
        if (cleanup) cleanup->watch(name);
        std::optional<WriterLock> lock = WriterLock::create(name, error);
        if (lock) return {name, std::move(*lock)};
        if (error != std::errc::file_exists) break;
    }
    if (cleanup) cleanup->release();
    throw std::system_error(error, path_to_utf8(name));
}

namespace {

// A run writes for minutes at most (the largest catalogues' books take a few); a day is an
// age no live run reaches, even one that waits on a slow share.
constexpr std::chrono::seconds NO_RUN_LASTS = std::chrono::hours(24);

// A folder's entries have names of at most 255 bytes on the systems the program runs on (255
// UTF-16 units on Windows, which a count of UTF-8 bytes never undercounts).
constexpr std::size_t LONGEST_NAME = 255;

// The temporary names of `target`'s writers: the target's name and ".~". A writer's name adds its
// process id (at most 20 digits), "-", 16 hex digits, the ending and SQLite's "-journal"; a long
// target name is cut short, at a character's boundary, so that all of that fits.
std::string temporary_prefix(const std::filesystem::path& target, std::string_view ending)
{
    std::string name = path_to_utf8(target.filename());
    const std::size_t added = 2 + 20 + 1 + 16 + ending.size() + std::string_view("-journal").size();
    const std::size_t room = LONGEST_NAME > added ? LONGEST_NAME - added : 0;
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return name + ".~";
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

// Where a copy for a pipe or device is made: the system's temporary folder, under the
// target's name.
std::filesystem::path scratch_place(const std::filesystem::path& target)
{
    const std::filesystem::path name = target.filename();
    return std::filesystem::temp_directory_path() / (name.empty() ? std::filesystem::path("ledvora") : name);
}

// The finished scratch file's bytes, written into the pipe or device `target`.
void copy_into(const std::filesystem::path& scratch, const std::filesystem::path& target)
{
    const BrokenPipeFails broken_pipe_fails;
    const UniqueFile in(open_for_reading(scratch));
    UniqueFile out(open_for_writing(target));
    const auto fail = [&](int error) {
        throw std::system_error(error != 0 ? error : EIO, std::generic_category(), path_to_utf8(target));
    };
    char buffer[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, in.get());
        if (got > 0 && std::fwrite(buffer, 1, got, out.get()) != got) fail(errno);
        if (got < sizeof buffer) {
            if (std::ferror(in.get())) throw std::system_error(EIO, std::generic_category(), path_to_utf8(scratch));
            break;
        }
    }
    if (std::fclose(out.release()) != 0) fail(errno);
}

}  // namespace

std::filesystem::path journal_of(const std::filesystem::path& database)
{
    std::filesystem::path journal = database;
    journal += "-journal";
    return journal;
}

void remove_leftovers(const std::filesystem::path& target, std::string_view ending)
{
    const std::string prefix = temporary_prefix(target, ending);
    const std::uint64_t own = current_process_id();
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    // Where locks reach every writer, a lock that can be taken proves the writer gone (a
    // process that ends, however it ends, lets its locks go). Elsewhere only an age no live
    // run reaches does. The process id named in the file only ever keeps a file: another
    // container, namespace or computer has ids of its own.
    const bool lock_tells = locks_reach_every_writer(folder);
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = path_to_utf8(entries->path().filename());
        if (!name.starts_with(prefix)) continue;
        std::string_view rest = std::string_view(name).substr(prefix.size());
        const bool journal = rest.ends_with("-journal");
        if (journal) rest.remove_suffix(std::string_view("-journal").size());
        if (!rest.ends_with(ending)) continue;
        rest.remove_suffix(ending.size());
        const std::optional<std::uint64_t> writer = writer_of(rest);
        if (!writer || *writer == own || process_is_running(*writer)) continue;
        std::error_code ignored;
        if (journal) {
            // SQLite makes a journal only beside its open database, so a journal alone is what
            // a removed leftover left; one beside its database goes with it.
            const std::filesystem::path database = path_from_utf8(name.substr(0, name.size() - 8));
            if (!std::filesystem::exists(std::filesystem::symlink_status(folder / database, ignored))) {
                std::filesystem::remove(entries->path(), ignored);
            }
            continue;
        }
        if (remove_if_stale(entries->path(), lock_tells, NO_RUN_LASTS)) {
            std::filesystem::remove(journal_of(entries->path()), ignored);
        }
    }
}

ReplacingFile::ReplacingFile(std::filesystem::path target, std::string_view ending, StreamTarget streams)
    : target_(std::move(target))
{
    const OutputPlace place = output_place(target_);
    if (place.kind == FileKind::Folder) throw std::system_error(EISDIR, std::generic_category(), path_to_utf8(target_));
    if (is_stream(place.kind) && streams != StreamTarget::Refused) {
        stream_ = streams;
        into_stream_ = true;
        if (streams == StreamTarget::WrittenInto) {
            temporary_ = target_;
            return;
        }
        replaced_ = scratch_place(target_);
    } else if (place.kind != FileKind::Missing && place.kind != FileKind::Regular) {
        throw std::system_error(not_a_regular_file(place.kind), path_to_utf8(target_));
    } else {
        replaced_ = place.file;
    }
    remove_leftovers(replaced_, ending);
    const std::string prefix = temporary_prefix(replaced_, ending) + std::to_string(current_process_id()) + "-";
    CreatedFile created = create_unique_file(replaced_.parent_path(), prefix, ending, &cleanup_);
    temporary_ = std::move(created.path);
    lock_ = std::move(created.lock);
}

ReplacingFile::~ReplacingFile()
{
    if (committed_ || (into_stream_ && stream_ == StreamTarget::WrittenInto)) return;
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

void ReplacingFile::also_remove_on_interrupt(const std::filesystem::path& companion)
{
    if (!temporary_.empty() && !into_stream_) cleanup_.watch(temporary_, companion);
}

namespace {

void flush_temporary(const WriterLock& lock, const std::filesystem::path& temporary)
{
    try {
        lock.flush();
    } catch (const std::system_error& error) {
        throw std::system_error(error.code(), path_to_utf8(temporary));
    }
}

}  // namespace

void ReplacingFile::commit()
{
    if (into_stream_) {
        if (stream_ == StreamTarget::CopiedFromScratch) copy_into(temporary_, target_);
        committed_ = stream_ == StreamTarget::WrittenInto;
        return;  // the scratch file goes with this object
    }
    flush_temporary(lock_, temporary_);
#ifdef _WIN32
    if (!MoveFileExW(temporary_.c_str(), replaced_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        // Windows denies access where a folder stands; the user is told it is a folder.
        std::error_code ignored;
        if (error == ERROR_ACCESS_DENIED && std::filesystem::is_directory(replaced_, ignored)) {
            throw std::system_error(EISDIR, std::generic_category(), path_to_utf8(target_));
        }
        throw std::system_error(static_cast<int>(error), std::system_category(), path_to_utf8(target_));
    }
#else
    if (::rename(temporary_.c_str(), replaced_.c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(), path_to_utf8(target_));
    }
#endif
    committed_ = true;
    lock_.release();
    cleanup_.release();
}

void ReplacingFile::commit_new()
{
    if (into_stream_) throw std::system_error(EEXIST, std::generic_category(), path_to_utf8(target_));
    flush_temporary(lock_, temporary_);
#ifdef _WIN32
    if (!MoveFileExW(temporary_.c_str(), replaced_.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            throw std::system_error(EEXIST, std::generic_category(), path_to_utf8(target_));
        }
        throw std::system_error(static_cast<int>(error), std::system_category(), path_to_utf8(target_));
    }
#else
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, replaced_.c_str(), RENAME_NOREPLACE) != 0) {
        int error = errno;
        // A file system without the flag: a hard link is made only where no name stands either.
        if (error == EINVAL || error == ENOSYS) {
            if (::link(temporary_.c_str(), replaced_.c_str()) == 0) {
                std::error_code ignored;
                std::filesystem::remove(temporary_, ignored);
                committed_ = true;
                lock_.release();
                cleanup_.release();
                return;
            }
            error = errno;
        }
        throw std::system_error(error, std::generic_category(), path_to_utf8(target_));
    }
#endif
    committed_ = true;
    lock_.release();
    cleanup_.release();
}

}  // namespace ledvora

#pragma once
// Whole-file reading and UTF-8 path conversion. Paths always travel as UTF-8 text and become
// std::filesystem::path through char8_t, so Cyrillic names survive on Windows.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ledvora {

std::filesystem::path path_from_utf8(std::string_view utf8);
std::string path_to_utf8(const std::filesystem::path& path);

// The extension of a file name: from its last dot, provided the name still holds a dot once
// its leading dots are removed. BAZA.MST gives .MST; ".mst" and "baza" give none.
std::optional<std::string> name_extension(std::string_view name);

// The file's bytes. A missing file throws FileNotFound naming it; any other failure of the
// system travels inside a FailedStep naming the file.
std::string read_whole_file(const std::filesystem::path& path);
// The same, failing with the system's own std::system_error.
std::string read_file_bytes(const std::filesystem::path& path);

// The file opened for reading bytes, only if it is a regular file. A missing file throws
// FileNotFound naming it; a folder, a named pipe, a device or a socket (refused at once, without
// waiting for a pipe's writer), or any other failure, std::system_error with the path.
std::FILE* open_for_reading(const std::filesystem::path& path);

// The file created or emptied for writing bytes; std::system_error with the path when it
// cannot be.
std::FILE* open_for_writing(const std::filesystem::path& path);

// The file created or emptied and filled with `bytes`, closed; std::system_error with the path
// when any step fails.
void write_file_bytes(const std::filesystem::path& path, std::string_view bytes);

// Pushes what `stream` holds buffered out to its file and gives the file's size, for a stream
// written from its start. std::system_error when that write fails, or when an earlier write
// to the stream failed (EIO then, that failure's own cause being gone).
std::uint64_t flush_and_measure(std::FILE* stream);

// A C stream closed when its owner goes; a failure to close is then nobody's to hear, so a
// written file is closed by hand first.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace ledvora

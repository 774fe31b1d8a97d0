#pragma once
// A file read at any position, for readers that reach their data through pointers: the file
// stays open and only the bytes asked for are read, so memory does not follow the file's size.
#include "base/file_io.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace ledvora {

class PositionalFile {
public:
    // A missing file throws FileNotFound naming it; what is not a regular file (as
    // open_for_reading), or any other failure of the system, std::system_error with the path.
    explicit PositionalFile(const std::filesystem::path& path);

    // The file's size when it was opened.
    std::uint64_t size() const { return size_; }
    // Exactly `count` bytes from `offset` into `buffer`. A failure of the system throws
    // std::system_error with the path; a file that has become shorter since it was opened, a
    // Failure naming it.
    void read_at(std::uint64_t offset, char* buffer, std::size_t count) const;

private:
    UniqueFile file_;
    std::filesystem::path path_;
    std::uint64_t size_ = 0;
};

}  // namespace ledvora

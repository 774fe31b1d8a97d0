#pragma once
// The bytes of a source reached at any position through one window of a bounded size: a
// reader that follows pointers through a large file holds the piece it is in, never the file.
// Bytes next to the last ones asked for are usually in the window already, so reading in
// order costs one read of the source per piece.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ledvora {

class ByteWindow {
public:
    // Reads exactly `count` bytes from `offset` into the buffer, or throws.
    using ReadAt = std::function<void(std::uint64_t offset, char* buffer, std::size_t count)>;

    ByteWindow(ReadAt read_at, std::uint64_t size, std::size_t piece);
    // Over bytes held in memory (for fuzzing and tests); the bytes are kept by the window.
    static ByteWindow over(std::string bytes, std::size_t piece);

    std::uint64_t size() const { return size_; }
    // The `count` bytes from `offset`, valid until the next call. Bytes beyond size() are a
    // caller's fault and throw std::out_of_range; nothing outside the source is ever read.
    std::string_view bytes(std::uint64_t offset, std::size_t count);

private:
    ReadAt read_at_;
    std::uint64_t size_;
    std::size_t piece_;
    std::string window_;
    std::uint64_t window_start_ = 0;
};

}  // namespace ledvora

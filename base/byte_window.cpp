#include "base/byte_window.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace ledvora {

ByteWindow::ByteWindow(ReadAt read_at, std::uint64_t size, std::size_t piece)
    : read_at_(std::move(read_at)), size_(size), piece_(piece)
{
}

ByteWindow ByteWindow::over(std::string bytes, std::size_t piece)
{
    auto held = std::make_shared<const std::string>(std::move(bytes));
    const std::uint64_t size = held->size();
    return ByteWindow([held](std::uint64_t offset, char* buffer,
                             std::size_t count) { std::memcpy(buffer, held->data() + offset, count); },
                      size, piece);
}

std::string_view ByteWindow::bytes(std::uint64_t offset, std::size_t count)
{
    if (offset > size_ || count > size_ - offset) throw std::out_of_range("bytes beyond the source");
    const std::uint64_t window_end = window_start_ + window_.size();
    if (offset < window_start_ || offset + count > window_end) {
        // A fresh piece from `offset` on: what the caller asks for, and at least one piece
        // where the source has that much left.
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(count, piece_), size_ - offset));
        window_.clear();  // nothing is copied over when the buffer grows
        window_.resize(length);
        try {
            read_at_(offset, window_.data(), length);
        } catch (...) {
            window_.clear();
            throw;
        }
        window_start_ = offset;
    }
    return std::string_view(window_).substr(static_cast<std::size_t>(offset - window_start_), count);
}

}  // namespace ledvora

/*
 * Cuts an ISO 2709 export into records, one per call of next(). The first call runs open(), which
 * sets read_ to draw on a file or on bytes in memory; available() then pulls chunks through read_,
 * drops the CR LF pairs and keeps the rest in window_. next() takes the record length, the base
 * address and the directory entries from that window. position_ and window_start_ both count bytes
 * of the text without CR LF pairs, so their difference is an index into window_.
 */
#include "isis/iso_reader.hpp"

#include "base/failure.hpp"
#include "base/failure_context.hpp"
#include "base/file_io.hpp"
#include "base/whole_number.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <string_view>

namespace ledvora {

namespace {

// The value of a field of at most five ASCII digits, already checked.
std::int64_t digits_value(std::string_view digits)
{
    return static_cast<std::int64_t>(parse_whole_number(digits).value_or(0));
}

// Bytes 28 to 31 count as white space too, the same set that decoding strips from field text.
bool is_ascii_space(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 9 && b <= 13) || (b >= 28 && b <= 32);
}

// An integer: optional ASCII white space around it, one optional sign, then ASCII digits and
// nothing else. The field is at most five bytes wide, so the value always fits.
std::optional<std::int64_t> parse_base_address(std::string_view text)
{
    while (!text.empty() && is_ascii_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ascii_space(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A blank field or a lone sign is refused here, and so is "+ 24", since white space is skipped
    // only outside the sign.
    if (text.empty() || !all_ascii_digits(text)) return std::nullopt;
    const std::int64_t value = digits_value(text);
    return negative ? -value : value;
}

}  // namespace

void remove_crlf_pairs(std::string& bytes)
{
    // In place: the result is never longer than the input, so a whole catalogue is held once.
    char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < size) {
        const void* found = std::memchr(data + i, '\r', size - i);
        const std::size_t cr = found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
        // The ranges can overlap, hence memmove; until the first pair is dropped, the bytes
        // already stand in place.
        if (written != i) std::memmove(data + written, data + i, cr - i);
        written += cr - i;
        if (cr == size) break;
        if (cr + 1 < size && data[cr + 1] == '\n') {
            i = cr + 2;
        } else {
            // A CR without an LF is kept: CR CR LF gives one CR, because the second CR is the one
            // that pairs.
            data[written++] = '\r';
            i = cr + 1;
        }
    }
    bytes.resize(written);
}

IsoReader::IsoReader(std::filesystem::path path) : path_(std::move(path)) {}

IsoReader IsoReader::from_bytes(std::string bytes)
{
    IsoReader reader;
    // A value here, even an empty one, makes open() read from memory and ignore path_.
    reader.pending_bytes_ = std::move(bytes);
    return reader;
}

void IsoReader::open()
{
    if (pending_bytes_) {
        // std::function needs a copyable target, so the buffer is shared and not owned by the
        // lambda itself.
        auto bytes = std::make_shared<std::string>(std::move(*pending_bytes_));
        pending_bytes_.reset();
        source_size_ = bytes->size();
        std::size_t taken = 0;
        read_ = [bytes, taken](char* buffer, std::size_t size) mutable {
            const std::size_t count = std::min(size, bytes->size() - taken);
            std::memcpy(buffer, bytes->data() + taken, count);
            taken += count;
            return count;
        };
    } else {
        std::shared_ptr<std::FILE> file(in_context("прочитати фајл", path_, [&] { return open_for_reading(path_); }),
                                        std::fclose);
        // Only for the share read: when the size cannot be known, the share stays 0 until the end.
        std::error_code size_error;
        const std::uintmax_t file_size = std::filesystem::file_size(path_, size_error);
        source_size_ = size_error ? 0 : static_cast<std::size_t>(file_size);
        read_ = [file, path = path_](char* buffer, std::size_t size) {
            const std::size_t count = std::fread(buffer, 1, size, file.get());
            // A short count means either the end or an error, and only ferror tells them apart.
            if (count < size && std::ferror(file.get())) {
                const int error = errno != 0 ? errno : EIO;
                in_context("прочитати фајл", path,
                           [&] { throw std::system_error(error, std::generic_category(), path_to_utf8(path)); });
            }
            return count;
        };
    }
    // Set last, so a file that fails to open is tried again by the following next().
    opened_ = true;
}

std::size_t IsoReader::available(std::size_t end)
{
    constexpr std::size_t CHUNK = std::size_t{1} << 16;
    while (window_start_ + window_.size() < end && !at_end_) {
        // Taken bytes go first, so the window holds little more than one record and a chunk.
        window_.erase(0, position_ - window_start_);
        window_start_ = position_;
        // The CR held back goes in front of the new bytes, so that the pass below sees it beside a
        // possible LF. At the end of the source it stands alone and enters the window.
        std::string chunk(pending_cr_ ? "\r" : "");
        const std::size_t kept = chunk.size();
        chunk.resize(kept + CHUNK);
        const std::size_t got = read_(chunk.data() + kept, CHUNK);
        chunk.resize(kept + got);
        // Counts source bytes with their CR LF pairs, to match source_size_; the held CR was
        // counted with its own chunk.
        source_read_ += got;
        at_end_ = got == 0;
        remove_crlf_pairs(chunk);
        // A CR at the end of a chunk may pair with an LF at the start of the next one.
        pending_cr_ = !at_end_ && !chunk.empty() && chunk.back() == '\r';
        if (pending_cr_) chunk.pop_back();
        window_ += chunk;
    }
    const std::size_t window_end = window_start_ + window_.size();
    return window_end > position_ ? std::min(end, window_end) - position_ : 0;
}

double IsoReader::fraction_read() const
{
    if (source_size_ == 0) return at_end_ ? 1.0 : 0.0;  // an empty source, or one of unknown size
    // Capped because a file that grows during reading can yield more bytes than its starting size.
    return std::min(1.0, static_cast<double>(source_read_) / static_cast<double>(source_size_));
}

std::optional<SourceRecord> IsoReader::next()
{
    if (!opened_) open();
    const std::size_t pos = position_;
    const std::size_t length_bytes = available(pos + 5);
    if (length_bytes == 0) return std::nullopt;

    const std::string_view length_text = std::string_view(window_).substr(pos - window_start_, length_bytes);
    if (!all_ascii_digits(length_text)) {
        throw UnnamedFileFailure("Неисправан ISO запис на бајту " + std::to_string(pos));
    }
    const auto record_length = static_cast<std::size_t>(digits_value(length_text));
    if (available(pos + record_length) < record_length) {
        throw UnnamedFileFailure("Непотпун запис на бајту " + std::to_string(pos));
    }
    // Views into window_ are taken only after available() returns, since that call may erase or
    // reallocate the window; length_text must not be used from here on.
    const std::string_view record = std::string_view(window_).substr(pos - window_start_, record_length);

    const std::string_view base_text = record.size() > 12 ? record.substr(12, 5) : std::string_view{};
    const std::optional<std::int64_t> base = parse_base_address(base_text);
    // This also stops a record length of 00000: the record is empty, so it has no base address and
    // the reading cannot loop in place.
    if (!base) {
        throw UnnamedFileFailure("Неисправна базна адреса ISO записа на бајту " + std::to_string(pos));
    }

    SourceRecord result;
    const auto size = static_cast<std::int64_t>(record.size());
    // Entries of 12 bytes start at 24 and end before the byte ahead of the base address: base 49
    // gives entries at 24 and 36. A negative base gives none, which is why the arithmetic is
    // signed.
    for (std::int64_t offset = 24; offset < *base - 1; offset += 12) {
        if (offset + 12 > size) break;
        const std::string_view entry = record.substr(static_cast<std::size_t>(offset), 12);
        if (!all_ascii_digits(entry)) break;
        const std::int64_t field_length = digits_value(entry.substr(3, 4));
        // Entry 245001200030 means tag 245, length 12, start 30; with base 49 the field begins at
        // byte 79.
        const std::int64_t start = *base + digits_value(entry.substr(7, 5));
        std::string_view field;
        // substr throws when it starts past the end, so such a field stays empty; a length that
        // runs over is clipped.
        if (start < size) {
            field = record.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(field_length));
        }
        while (!field.empty() && field.back() == '#') field.remove_suffix(1);
        result.fields.append(entry.substr(0, 3), std::string(field));
    }

    result.id = ++sequence_;
    result.raw = std::string(record);
    // Moved only after success, so a malformed record makes later calls fail at the same byte.
    position_ = pos + record_length;
    return result;
}

}  // namespace ledvora

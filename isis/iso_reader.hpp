#pragma once
// The ISO 2709 export reader. Streaming: the file is opened at the first request and read on as
// records are asked for, so memory holds about one record whatever the file's size. Positions
// in failures count the bytes without CR LF pairs. The first malformed record ends the reading
// with a failure.
#include "isis/field_map.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ledvora {

class IsoReader {
public:
    explicit IsoReader(std::filesystem::path path);
    // An in-memory export, as the file's bytes (CR LF pairs still in place).
    static IsoReader from_bytes(std::string bytes);

    // The next record (id = its place in the file, from 1), or nothing after the last one.
    std::optional<SourceRecord> next();
    // The share of the file's bytes read so far, from 0 to 1 (read ahead by up to one piece).
    double fraction_read() const;

private:
    IsoReader() = default;
    void open();
    // The number of bytes from the reading position up to `end` (in the text without CR LF
    // pairs) that the source still holds, reading on as far as needed.
    std::size_t available(std::size_t end);

    std::filesystem::path path_;
    std::optional<std::string> pending_bytes_;
    // Reads the source's next bytes into the buffer; 0 at the end.
    std::function<std::size_t(char*, std::size_t)> read_;
    bool opened_ = false;
    std::string window_;  // the source without CR LF pairs, from window_start_ on
    std::size_t window_start_ = 0;
    bool pending_cr_ = false;  // a CR held back from the window until the next byte is known
    bool at_end_ = false;
    std::size_t source_size_ = 0;  // the file's size when the reading started
    std::size_t source_read_ = 0;
    std::size_t position_ = 0;
    std::int64_t sequence_ = 0;
};

// Removes every CR LF pair in one left-to-right pass.
void remove_crlf_pairs(std::string& bytes);

}  // namespace ledvora

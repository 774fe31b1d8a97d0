#pragma once
// The ISO 2709 export reader. Lazy: the file is read whole at the first request and each record
// is parsed when asked for. The first malformed record ends the reading with a failure.
#include "isis/field_map.hpp"

#include <filesystem>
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
    // The share of the file's bytes read so far, from 0 to 1.
    double fraction_read() const;

private:
    IsoReader() = default;
    void load();

    std::filesystem::path path_;
    std::optional<std::string> pending_bytes_;
    std::string data_;
    bool loaded_ = false;
    std::size_t position_ = 0;
    std::int64_t sequence_ = 0;
};

// Removes every CR LF pair in one left-to-right pass.
void remove_crlf_pairs(std::string& bytes);

}  // namespace ledvora

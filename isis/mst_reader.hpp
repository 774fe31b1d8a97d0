#pragma once
// The master file reader: MST + XRF in the packed little-endian layout. Lazy: both files are
// read at the first request; each record is reached through its XRF pointer when asked for.
#include "isis/field_map.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace ledvora {

class MstReader {
public:
    // Without `xrf`, find_xrf(src) gives it at the first request.
    MstReader(std::filesystem::path src, std::optional<std::filesystem::path> xrf);
    // Both files' bytes in memory (for fuzzing and tests).
    static MstReader from_bytes(std::string mst, std::string xrf);

    // The next current record (id = its MFN), or nothing after the last MFN.
    std::optional<SourceRecord> next();

private:
    MstReader() = default;
    void load();
    // The record of `mfn` after every check; nothing when its pointer skips it or its status
    // is 1.
    std::optional<SourceRecord> read_record(std::uint32_t mfn) const;

    std::filesystem::path src_;
    std::optional<std::filesystem::path> xrf_path_;
    bool bytes_given_ = false;
    std::string mst_;
    std::string xrf_;
    bool loaded_ = false;
    std::uint32_t next_mfn_ = 0;
    // The MFN to read next; a failure leaves it in place, so the reading stays ended there.
    std::uint32_t mfn_ = 1;
};

}  // namespace ledvora

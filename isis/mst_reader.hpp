#pragma once
// The master file reader: MST + XRF in the packed little-endian layout. Lazy: both files are
// opened and the XRF's block numbers checked at the first request; each record is reached
// through its XRF pointer when asked for. Both files are read in bounded pieces, so memory
// holds about one piece of each whatever their sizes.
#include "base/byte_window.hpp"
#include "base/failure.hpp"
#include "isis/field_map.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace ledvora {

// The reader's sentence about the XRF file alone (its size, its blocks), which names no file:
// where it reaches the user, the XRF file is named before it, not the master file.
struct UnnamedXrfFailure : UnnamedFileFailure {
    explicit UnnamedXrfFailure(const std::string& sentence) : UnnamedFileFailure(sentence, FailureKind::MismatchedXrf)
    {
    }
};

class MstReader {
public:
    // Without `xrf`, find_xrf(src) gives it at the first request.
    MstReader(std::filesystem::path src, std::optional<std::filesystem::path> xrf);
    // Both files' bytes in memory (for fuzzing and tests).
    static MstReader from_bytes(std::string mst, std::string xrf);

    // Opens both files, finding the XRF first when none was given, unless they are open; returns
    // the XRF file's path. The first request does this itself. Not for a reader from_bytes.
    const std::filesystem::path& open_files();
    // The next current record (id = its MFN), or nothing after the last MFN.
    std::optional<SourceRecord> next();
    // The share of the MFNs read so far, from 0 to 1; records are about the same size, so
    // this follows the bytes read.
    double fraction_read() const;

private:
    MstReader() = default;
    void load();
    // The record of `mfn` after every check; nothing when its pointer skips it or its status
    // is 1.
    std::optional<SourceRecord> read_record(std::uint32_t mfn);

    std::filesystem::path src_;
    std::optional<std::filesystem::path> xrf_path_;
    bool bytes_given_ = false;
    std::optional<ByteWindow> mst_;
    std::optional<ByteWindow> xrf_;
    bool loaded_ = false;
    std::uint32_t next_mfn_ = 0;
    // The MFN to read next; a failure leaves it in place, so the reading stays ended there.
    std::uint32_t mfn_ = 1;
};

}  // namespace ledvora

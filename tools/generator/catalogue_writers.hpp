#pragma once
// Writers of a generated catalogue in the two source forms, one record at a time.
#include "catalogue_generator.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace ledvora::generator {

// An ISO 2709 export as real ones are written: '#' after the directory, every field and the
// record, and a CR LF after every 80 bytes.
class IsoWriter {
public:
    explicit IsoWriter(const std::filesystem::path& path);
    void write(const GeneratedRecord& record);
    void close();

private:
    void put(const std::string& bytes);
    std::ofstream out_;
    std::size_t column_ = 0;
};

// The record's ISO 2709 bytes, without line breaks.
std::string iso_record_bytes(const GeneratedRecord& record);

// A master file and its cross-reference file in the packed little-endian layout. Records are
// appended in MFN order; deleted versions, MFN gaps and flag bits are mixed in by the caller.
class MstWriter {
public:
    MstWriter(const std::filesystem::path& mst, const std::filesystem::path& xrf);
    // Writes the record under the next MFN. `status` 1 marks a logically deleted record;
    // `pointer_sign` -1 leaves the record on file but deleted in the cross-reference.
    void write(const GeneratedRecord& record, std::uint16_t status = 0, int pointer_sign = 1,
               std::uint32_t flag_bits = 0, bool negative_length = false);
    // An MFN with no record at all.
    void skip_mfn();
    void close();

private:
    std::ofstream mst_;
    std::filesystem::path xrf_path_;
    std::vector<std::int32_t> pointers_;
    std::uint64_t position_ = 64;
};

}  // namespace ledvora::generator

/*
 * Serialises generated records into an ISO 2709 text stream or into a master file with its
 * cross-reference. The ISO writer builds a whole record in memory, then folds it into lines whose
 * column carries over from one record to the next. The master writer appends records while
 * gathering one pointer per MFN. Its close() must come last, since only there are the control
 * block and the cross-reference written.
 */
#include "catalogue_writers.hpp"

#include <limits>
#include <stdexcept>

namespace ledvora::generator {

namespace {

// Throws rather than truncating, because one digit too many would shift every later fixed-width
// position. Width 4 turns 37 into 0037 and refuses 10000.
std::string zero_padded(std::size_t value, std::size_t width)
{
    std::string text = std::to_string(value);
    if (text.size() > width) throw std::runtime_error("value too wide for an ISO 2709 record: " + text);
    return std::string(width - text.size(), '0') + text;
}

void put_u16(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put_u32(std::string& out, std::uint32_t value)
{
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

// Binary mode keeps the bytes exact: text mode on Windows would expand line feeds and upset the
// computed offsets.
std::ofstream open_binary(const std::filesystem::path& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    return out;
}

}  // namespace

std::string iso_record_bytes(const GeneratedRecord& record)
{
    std::string directory;
    std::string data;
    for (const auto& [tag, bytes] : record.fields) {
        // The length counts the field's terminator, the offset does not count the directory. A
        // field can hold at most 9998 bytes, and a tag above 999 throws.
        directory += zero_padded(tag, 3) + zero_padded(bytes.size() + 1, 4) + zero_padded(data.size(), 5);
        data += bytes;
        data += '#';
    }
    // The leader takes 24 bytes and the directory's terminator one. A single field "abc" gives a
    // 12-byte directory, base 37, 4 data bytes and length 42.
    const std::size_t base = 24 + directory.size() + 1;
    const std::size_t length = base + data.size() + 1;
    return zero_padded(length, 5) + "nam  22" + zero_padded(base, 5) + "   4500" + directory + "#" + data + "#";
}

IsoWriter::IsoWriter(const std::filesystem::path& path) : out_(open_binary(path)) {}

void IsoWriter::put(const std::string& bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        // column_ stays below 80 between passes, so each pass takes at least one byte. After a
        // 42-byte record the next one gives 38 bytes to the same line, then continues on a new
        // one.
        const std::size_t take = std::min(bytes.size() - at, 80 - column_);
        out_.write(bytes.data() + at, static_cast<std::streamsize>(take));
        at += take;
        column_ += take;
        if (column_ == 80) {
            out_.write("\r\n", 2);
            column_ = 0;
        }
    }
}

void IsoWriter::write(const GeneratedRecord& record)
{
    put(iso_record_bytes(record));
}

void IsoWriter::close()
{
    out_.close();
    if (!out_) throw std::runtime_error("writing the ISO file failed");
}

MstWriter::MstWriter(const std::filesystem::path& mst, const std::filesystem::path& xrf)
    : mst_(open_binary(mst)), xrf_path_(xrf)
{
    const std::string control(64, '\0');  // filled in by close()
    mst_.write(control.data(), static_cast<std::streamsize>(control.size()));
}

void MstWriter::write(const GeneratedRecord& record, std::uint16_t status, int pointer_sign, std::uint32_t flag_bits,
                      bool negative_length)
{
    // MFNs start at 1, so the pointer of MFN n sits at pointers_[n - 1]; skipped numbers count
    // too.
    const auto mfn = static_cast<std::uint32_t>(pointers_.size() + 1);
    // 18 bytes of leader, then three 16-bit words per field: tag, offset from the base, length.
    const std::size_t base = 18 + 6 * record.fields.size();
    std::string directory;
    std::string data;
    for (const auto& [tag, bytes] : record.fields) {
        put_u16(directory, tag);
        put_u16(directory, static_cast<std::uint32_t>(data.size()));
        put_u16(directory, static_cast<std::uint32_t>(bytes.size()));
        data += bytes;
    }
    const std::size_t size = base + data.size();
    // Keeps the length within a signed 16-bit word under either sign, and the offsets and lengths
    // narrowed above within theirs.
    if (size > 32767) throw std::runtime_error("generated record too long for a master file");
    std::string leader;
    put_u32(leader, mfn);
    const auto length = static_cast<std::int16_t>(negative_length ? -static_cast<int>(size) : static_cast<int>(size));
    put_u16(leader, static_cast<std::uint16_t>(length));
    put_u32(leader, 0);
    put_u16(leader, 0);
    put_u16(leader, static_cast<std::uint32_t>(base));
    put_u16(leader, static_cast<std::uint32_t>(record.fields.size()));
    put_u16(leader, status);
    const std::string bytes = leader + directory + data;
    const std::uint64_t block = position_ / 512 + 1;
    // position_ starts at 64, past the control bytes, so the first record lies in block 1 at
    // offset 64 and its pointer is 2048 + 64 = 2112 without flags. Offsets stay below 512, leaving
    // the bits worth 512 and 1024 free for flag_bits.
    const std::uint64_t offset = position_ % 512;
    // An XRF pointer keeps the block number in a signed 32-bit word beside the offset: records
    // past the first 512 MB of a master file cannot be addressed at all.
    const std::uint64_t unsigned_pointer = block * 2048 + offset + flag_bits;
    if (unsigned_pointer > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::runtime_error("generated master file too large: its pointers address only the first 512 MB");
    const auto pointer = static_cast<std::int32_t>(unsigned_pointer);
    pointers_.push_back(pointer_sign < 0 ? -pointer : pointer);
    mst_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    position_ += bytes.size();
    if (position_ % 2 != 0) {  // records start on even offsets
        mst_.put('\0');
        ++position_;
    }
}

void MstWriter::skip_mfn()
{
    // Zero holds the MFN's place, so later records keep their slots in the cross-reference.
    pointers_.push_back(0);
}

void MstWriter::close()
{
    const std::uint64_t end = position_;
    // Fills the last block: an end at 700 is padded to 1024.
    const std::uint64_t padded = (end + 511) / 512 * 512;
    const std::string padding(padded - end, '\0');
    mst_.write(padding.data(), static_cast<std::streamsize>(padding.size()));
    std::string control;
    put_u32(control, 0);
    put_u32(control, static_cast<std::uint32_t>(pointers_.size() + 1));
    const bool at_boundary = end % 512 == 0;
    // The next free position, taken before padding: 700 gives block 2, offset 188. An end exactly
    // on a boundary stays in the block just filled, so 1024 gives block 2, offset 512.
    put_u32(control, static_cast<std::uint32_t>(at_boundary ? end / 512 : end / 512 + 1));
    put_u16(control, static_cast<std::uint32_t>(at_boundary ? 512 : end % 512));
    put_u16(control, 0);
    // Overwrites the first 16 of the 64 bytes reserved by the constructor; the rest stay zero.
    mst_.seekp(0);
    mst_.write(control.data(), static_cast<std::streamsize>(control.size()));
    mst_.close();
    // Stream errors persist, so this also catches a failed earlier write, before any
    // cross-reference is made.
    if (!mst_) throw std::runtime_error("writing the MST file failed");

    std::ofstream xrf = open_binary(xrf_path_);
    // Each block is 512 bytes, a number and 127 pointers, so 128 MFNs need two blocks. An empty
    // catalogue still gets one, numbered -1.
    const std::size_t blocks = std::max<std::size_t>(1, (pointers_.size() + 126) / 127);
    for (std::size_t n = 1; n <= blocks; ++n) {
        std::string block;
        // The last block carries a negative number, as CDS/ISIS writes it.
        const auto number = static_cast<std::int32_t>(n == blocks ? -static_cast<std::int64_t>(n)
                                                                  : static_cast<std::int64_t>(n));
        put_u32(block, static_cast<std::uint32_t>(number));
        for (std::size_t k = 0; k < 127; ++k) {
            const std::size_t index = (n - 1) * 127 + k;
            put_u32(block, static_cast<std::uint32_t>(index < pointers_.size() ? pointers_[index] : 0));
        }
        xrf.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    xrf.close();
    if (!xrf) throw std::runtime_error("writing the XRF file failed");
}

}  // namespace ledvora::generator

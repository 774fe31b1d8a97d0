#include "isis/mst_reader.hpp"

#include "base/failure.hpp"
#include "base/failure_context.hpp"
#include "base/positional_file.hpp"
#include "isis/find_xrf.hpp"

#include <memory>
#include <string_view>

namespace ledvora {

namespace {

constexpr std::uint64_t BLOCK = 512;
constexpr std::uint64_t LEADER = 18;
constexpr std::uint64_t ENTRY = 6;
constexpr std::uint64_t POINTERS_PER_BLOCK = 127;
// The pieces the files are read in. Pointers are read in MFN order, so the XRF's pieces can
// be large; records usually follow one another in the MST, but an updated record lies
// elsewhere, and a piece of 16 KiB holds dozens of records without making such a jump dear.
constexpr std::size_t XRF_PIECE = std::size_t{1} << 16;
constexpr std::size_t MST_PIECE = std::size_t{1} << 14;

// Little-endian numbers. Callers have checked that the bytes lie inside the data.
std::uint32_t u16_at(std::string_view data, std::uint64_t offset)
{
    const auto byte = [&](std::uint64_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(data[offset + i]));
    };
    return byte(0) | (byte(1) << 8);
}

std::uint32_t u32_at(std::string_view data, std::uint64_t offset)
{
    return u16_at(data, offset) | (u16_at(data, offset + 2) << 16);
}

std::int64_t i16_at(std::string_view data, std::uint64_t offset)
{
    const std::uint32_t value = u16_at(data, offset);
    return value >= 0x8000u ? static_cast<std::int64_t>(value) - 0x10000 : value;
}

std::int64_t i32_at(std::string_view data, std::uint64_t offset)
{
    const std::uint32_t value = u32_at(data, offset);
    return value >= 0x80000000u ? static_cast<std::int64_t>(value) - 0x100000000 : value;
}

// The tag number in decimal with at least three digits: 5 gives 005, 1000 stays 1000.
std::string tag_text(std::uint32_t tag)
{
    std::string digits = std::to_string(tag);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

[[noreturn]] void fail_outside(std::uint32_t mfn)
{
    throw UnnamedFileFailure("XRF показивач за MFN " + std::to_string(mfn) + " је изван MST фајла.",
                             FailureKind::MismatchedXrf);
}

[[noreturn]] void fail_mismatch(std::uint32_t mfn)
{
    throw UnnamedFileFailure("MST и XRF нису усклађени или је оштећен запис MFN " + std::to_string(mfn) + ".",
                             FailureKind::MismatchedXrf);
}

[[noreturn]] void fail_directory(std::uint32_t mfn)
{
    throw UnnamedFileFailure("Неисправан директоријум поља у запису MFN " + std::to_string(mfn) + ".");
}

// The file opened for reading in pieces; any failure of the system names the file.
ByteWindow open_window(const std::filesystem::path& path, std::size_t piece)
{
    auto file = std::make_shared<const PositionalFile>(
        in_context("прочитати фајл", path, [&] { return PositionalFile(path); }));
    const std::uint64_t size = file->size();
    return ByteWindow(
        [file, path](std::uint64_t offset, char* buffer, std::size_t count) {
            in_context("прочитати фајл", path, [&] { file->read_at(offset, buffer, count); });
        },
        size, piece);
}

}  // namespace

MstReader::MstReader(std::filesystem::path src, std::optional<std::filesystem::path> xrf)
    : src_(std::move(src)), xrf_path_(std::move(xrf))
{
}

MstReader MstReader::from_bytes(std::string mst, std::string xrf)
{
    MstReader reader;
    reader.bytes_given_ = true;
    reader.mst_.emplace(ByteWindow::over(std::move(mst), MST_PIECE));
    reader.xrf_.emplace(ByteWindow::over(std::move(xrf), XRF_PIECE));
    return reader;
}

const std::filesystem::path& MstReader::open_files()
{
    // The MST is opened before the XRF is looked for, and both before the MST is checked, so
    // a missing XRF is reported even for a malformed MST.
    if (!mst_) mst_.emplace(open_window(src_, MST_PIECE));
    if (!xrf_path_) xrf_path_ = find_xrf(src_);
    if (!xrf_) xrf_.emplace(open_window(*xrf_path_, XRF_PIECE));
    return *xrf_path_;
}

void MstReader::load()
{
    if (!bytes_given_) open_files();
    ByteWindow& mst = *mst_;
    ByteWindow& xrf = *xrf_;

    if (mst.size() == 0 || mst.size() % BLOCK != 0) {
        throw UnnamedFileFailure("Неисправан MST фајл: очекивани су блокови од 512 бајтова.");
    }

    const std::string_view control = mst.bytes(0, 16);
    const std::uint32_t ctl = u32_at(control, 0);
    const std::uint32_t next_mfn = u32_at(control, 4);
    const std::uint32_t next_block = u32_at(control, 8);
    const std::uint32_t next_pos = u16_at(control, 12);
    const std::uint32_t mst_type = u16_at(control, 14);
    if (ctl != 0 || next_mfn == 0 || mst_type != 0 || next_block < 1 || next_block > mst.size() / BLOCK ||
        next_pos < 1 || next_pos > 512) {
        throw UnnamedFileFailure("Неподржан MST формат. Подржан је CDS/ISIS формат достављене TARVIN базе.");
    }

    const std::uint64_t needed_blocks = (std::uint64_t{next_mfn} - 1 + POINTERS_PER_BLOCK - 1) / POINTERS_PER_BLOCK;
    if (xrf.size() == 0 || xrf.size() % BLOCK != 0 || xrf.size() / BLOCK < needed_blocks) {
        throw UnnamedXrfFailure("XRF фајл је непотпун или не припада овој MST бази.");
    }

    const std::uint64_t xrf_blocks = xrf.size() / BLOCK;
    for (std::uint64_t n = 1; n <= xrf_blocks; ++n) {
        const std::int64_t number = i32_at(xrf.bytes((n - 1) * BLOCK, 4), 0);
        if (static_cast<std::uint64_t>(number < 0 ? -number : number) != n) {
            throw UnnamedXrfFailure("Неисправан XRF блок " + std::to_string(n) + ".");
        }
    }

    next_mfn_ = next_mfn;
    loaded_ = true;
}

std::optional<SourceRecord> MstReader::read_record(std::uint32_t mfn)
{
    ByteWindow& mst = *mst_;
    const std::uint64_t index = mfn - 1;
    // load() has checked that the XRF holds the pointers of every MFN below next_mfn.
    const std::int64_t pointer =
        i32_at(xrf_->bytes((index / POINTERS_PER_BLOCK) * BLOCK + 4 + (index % POINTERS_PER_BLOCK) * 4, 4), 0);
    if (pointer <= 0) return std::nullopt;

    // The bits of value 512 and 1024 are flags, not part of the address.
    const auto block = static_cast<std::uint64_t>(pointer) >> 11;
    const auto offset = static_cast<std::uint64_t>(pointer) % BLOCK;
    if (block < 1) fail_outside(mfn);
    const std::uint64_t position = (block - 1) * BLOCK + offset;
    if (position + LEADER > mst.size()) fail_outside(mfn);

    const std::string_view leader = mst.bytes(position, LEADER);
    const std::uint32_t leader_mfn = u32_at(leader, 0);
    const std::int64_t signed_size = i16_at(leader, 4);
    const std::uint64_t size = static_cast<std::uint64_t>(signed_size < 0 ? -signed_size : signed_size);
    const std::uint64_t base = u16_at(leader, 12);
    const std::uint64_t nvf = u16_at(leader, 14);
    const std::uint32_t status = u16_at(leader, 16);
    if (leader_mfn != mfn || base != LEADER + ENTRY * nvf || base > size || position + size > mst.size() ||
        (status != 0 && status != 1)) {
        fail_mismatch(mfn);
    }

    // From here the leader, the directory (which ends at base) and the record lie inside the
    // MST, and offsets count from the record's position. A record of status 1 is checked like
    // any other but not produced.
    const std::string_view bytes = mst.bytes(position, static_cast<std::size_t>(size));
    const bool produced = status == 0;
    SourceRecord record;
    for (std::uint64_t i = 0; i < nvf; ++i) {
        const std::uint64_t entry = LEADER + ENTRY * i;
        const std::uint32_t tag = u16_at(bytes, entry);
        const std::uint64_t start = u16_at(bytes, entry + 2);
        const std::uint64_t length = u16_at(bytes, entry + 4);
        if (tag == 0 || start + length > size - base) fail_directory(mfn);
        if (produced) record.fields.append(tag_text(tag), std::string(bytes.substr(base + start, length)));
    }
    if (!produced) return std::nullopt;

    record.id = mfn;
    record.raw = std::string(bytes);
    return record;
}

double MstReader::fraction_read() const
{
    if (next_mfn_ <= 1) return loaded_ ? 1.0 : 0.0;
    return static_cast<double>(mfn_ - 1) / static_cast<double>(next_mfn_ - 1);
}

std::optional<SourceRecord> MstReader::next()
{
    if (!loaded_) load();
    while (mfn_ < next_mfn_) {
        std::optional<SourceRecord> record = read_record(mfn_);
        ++mfn_;
        if (record) return record;
    }
    return std::nullopt;
}

}  // namespace ledvora

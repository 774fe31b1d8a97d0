// libFuzzer target: the input holds both files. Its first four bytes, little-endian, give the
// MST's length (modulo what remains, so every input splits); the MST's bytes follow and the
// rest is the XRF. A Failure is a proper rejection; anything else that escapes, a sanitizer
// report or a broken invariant is a crash.
#include "base/failure.hpp"
#include "isis/mst_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void require(bool condition)
{
    if (!condition) __builtin_trap();
}

std::uint32_t u32_at(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t rest = size - 4;
    const std::size_t mst_size = u32_at(input, 0) % (rest + 1);
    const std::string mst = input.substr(4, mst_size);
    const std::string xrf = input.substr(4 + mst_size);

    ledvora::MstReader reader = ledvora::MstReader::from_bytes(mst, xrf);
    std::int64_t last_mfn = 0;
    try {
        while (auto record = reader.next()) {
            require(record->id > last_mfn);
            last_mfn = record->id;
            require(record->raw.size() >= 18 && record->raw.size() <= 32768 && record->raw.size() <= mst.size());
            require(u32_at(record->raw, 0) == record->id);
            for (const auto& [tag, occurrences] : record->fields.tags) {
                require(tag.size() >= 3 && tag.size() <= 5 && tag != "000");
                require(!occurrences.empty());
                for (const std::string& occurrence : occurrences) require(occurrence.size() <= record->raw.size() - 18);
            }
        }
    } catch (const ledvora::Failure&) {
    }
    return 0;
}

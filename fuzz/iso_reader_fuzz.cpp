// libFuzzer target: any bytes as an ISO 2709 export. A Failure is a proper rejection; anything
// else that escapes, a sanitizer report or a broken invariant is a crash.
#include "base/failure.hpp"
#include "isis/field_text.hpp"
#include "isis/iso_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void require(bool condition)
{
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ledvora::IsoReader reader = ledvora::IsoReader::from_bytes(bytes);
    std::int64_t expected_id = 0;
    std::size_t consumed = 0;
    try {
        while (auto record = reader.next()) {
            require(record->id == ++expected_id);
            consumed += record->raw.size();
            require(consumed <= size);
            for (const auto& [tag, occurrences] : record->fields.tags) {
                require(tag.size() == 3);
                require(!occurrences.empty());
                for (const std::string& occurrence : occurrences) {
                    require(record->raw.find(occurrence) != std::string::npos);
                    // The field text rules read the same untrusted bytes.
                    (void)ledvora::decode(occurrence);
                    (void)ledvora::subfields_of(occurrence);
                }
            }
        }
    } catch (const ledvora::Failure&) {
    }
    return 0;
}

#pragma once
// A workbook package opened from its bytes in memory; nothing from the archive ever becomes a
// path on disk. Parts are found by name without regard to case, as packages require, and are
// inflated under limits so that a crafted archive fails fast instead of filling memory.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct zip;

namespace ledvora {

// Limits on what one part may inflate to.
struct PartLimits {
    std::uint64_t max_size;
    // Inflated size per compressed byte, checked once a part has grown past ratio_floor.
    unsigned max_ratio = 200;
    std::uint64_t ratio_floor = std::uint64_t{1} << 20;
};

class ZipArchive {
public:
    // Fails with a Serbian sentence naming `file_name` when the bytes are not a ZIP archive.
    ZipArchive(std::string bytes, std::string file_name);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::string& file_name() const { return file_name_; }
    bool contains(std::string_view part) const;
    // The whole part. A missing part, or one that cannot be inflated, is a damaged workbook.
    std::string read(std::string_view part, const PartLimits& limits) const;
    // Hands the inflated part over in chunks.
    void stream(std::string_view part, const PartLimits& limits,
                const std::function<void(std::string_view)>& sink) const;

private:
    std::string bytes_;
    std::string file_name_;
    struct zip* archive_ = nullptr;
};

}  // namespace ledvora

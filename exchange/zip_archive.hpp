#pragma once
// A workbook package read from its file as its parts are inflated, or from bytes in memory;
// nothing from the archive ever becomes a path on disk. Parts are found by name without
// regard to case, as packages require, and are inflated under limits so that a crafted
// archive fails fast instead of filling memory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

struct zip;
struct zip_source;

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
    // The archive in the file at `path`, which stays open and is read only where libzip needs
    // it, so memory does not follow the file's size. The file's own failures travel as they
    // are (a missing file as FileNotFound), for the caller to give them their context; a file
    // that is not a ZIP archive fails with a Serbian sentence naming it.
    explicit ZipArchive(const std::filesystem::path& path);
    // The same for bytes in memory (for fuzzing and tests), named `file_name` in failures.
    ZipArchive(std::string bytes, std::string file_name);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::string& file_name() const { return file_name_; }
    bool contains(std::string_view part) const;
    // The whole part. A missing part, or one that cannot be inflated, is a damaged workbook.
    std::string read(std::string_view part, const PartLimits& limits) const;
    // Every part's inflated size as the archive's directory records it, by name; nothing is
    // inflated. A part whose size is not recorded is a damaged workbook.
    std::map<std::string, std::uint64_t> part_sizes() const;
    // Hands the inflated part over in chunks.
    void stream(std::string_view part, const PartLimits& limits,
                const std::function<void(std::string_view)>& sink) const;

private:
    // Opens the archive over `source`, which it takes over in every case.
    void open(struct zip_source* source);

    std::string bytes_;
    std::string file_name_;
    std::uint64_t archive_size_ = 0;
    struct zip* archive_ = nullptr;
};

}  // namespace ledvora

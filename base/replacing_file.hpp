#pragma once
// An output written beside its target under a temporary name and moved into place only when
// complete: a failure or an interruption leaves the previous file at the target as it was.
#include <filesystem>

namespace ledvora {

class ReplacingFile {
public:
    // Picks a temporary name in the target's folder; nothing is created yet.
    explicit ReplacingFile(std::filesystem::path target);
    // Removes the temporary file unless it was moved into place.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    const std::filesystem::path& temporary() const { return temporary_; }
    // Forces the finished temporary file to the disk, then moves it over the target.
    void commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    bool committed_ = false;
};

// Forces a closed file's content to the disk; std::system_error when that fails.
void flush_to_disk(const std::filesystem::path& path);

}  // namespace ledvora

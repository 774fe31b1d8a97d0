#pragma once
// An output written beside its target under a temporary name and moved into place only when
// complete: a failure or an interruption leaves the previous file at the target as it was.
// The one way the program replaces a file.
#include "base/interrupt_cleanup.hpp"

#include <filesystem>
#include <string_view>

namespace ledvora {

// Creates a new, empty file in `folder` named `prefix`, random hexadecimal digits and `ending`,
// never one that exists, and closes it; std::system_error when none can be created. With
// `cleanup`, each name is kept there before its file is created.
std::filesystem::path create_unique_file(const std::filesystem::path& folder, std::string_view prefix,
                                         std::string_view ending, InterruptCleanup* cleanup = nullptr);

class ReplacingFile {
public:
    // Creates the temporary file, empty, in the target's folder: the target's name, ".~", this
    // process's id, "-", random digits and `ending`; it is removed also when the program is
    // interrupted. Leftovers of earlier runs for the same target, named so by a process that
    // no longer runs, are removed first (with a journal SQLite left beside them).
    // std::system_error when the temporary file cannot be created.
    explicit ReplacingFile(std::filesystem::path target, std::string_view ending = ".tmp");
    // Removes the temporary file unless it was moved into place.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    const std::filesystem::path& temporary() const { return temporary_; }
    // Forces the finished temporary file to the disk, then moves it over the target.
    void commit();
    // The same, but only where nothing stands at the target: a file another program put there
    // meanwhile stays, and this fails with EEXIST (the temporary file is then removed).
    void commit_new();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    InterruptCleanup cleanup_;
    bool committed_ = false;
};

// Removes the files in `target`'s folder that a run which no longer runs left while writing
// `target` with `ending` (see ReplacingFile), and the journals beside them; failures are
// ignored.
void remove_leftovers(const std::filesystem::path& target, std::string_view ending);

// Forces a closed file's content to the disk; std::system_error when that fails.
void flush_to_disk(const std::filesystem::path& path);

}  // namespace ledvora

#pragma once
// Temporary files removed when the program is interrupted (Ctrl-C; on Windows also
// Ctrl-Break and the console window closing) before it ends, so that an interrupted workbook
// or book leaves nothing beside its target. The handler runs where little is allowed (a signal
// handler), so the files being written are kept in a fixed registry it only reads.
#include <filesystem>

namespace ledvora {

// Keeps `file` in the registry for as long as it lives. A path too long for the registry is
// not kept (a later run removes such a leftover by its name).
class InterruptCleanup {
public:
    InterruptCleanup() = default;
    explicit InterruptCleanup(const std::filesystem::path& file) { watch(file); }
    ~InterruptCleanup() { release(); }
    // Keeps `file` in the registry instead of the file kept so far. A name can be kept before
    // its file is created, so that no moment is left in which the file exists unregistered.
    void watch(const std::filesystem::path& file);
    void release();
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;

private:
    int slot_ = -1;
};

// Installs the handlers that remove the registered files; the program then ends as it would
// have. Called once, at the start of the program.
void remove_temporaries_on_interrupt();

// Removes every registered file now, as the handlers do. Safe inside a signal handler.
void remove_registered_temporaries() noexcept;

}  // namespace ledvora

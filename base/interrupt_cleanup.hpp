#pragma once
// Temporary files removed when the program is interrupted (Ctrl-C or SIGTERM; on Windows also
// Ctrl-Break, the console window closing, logging off and shutting down) before it ends, so
// that an interrupted workbook, book or database leaves nothing beside its target. The handler
// runs where little is allowed (a signal handler): it only reads names kept ready for it in a
// fixed registry, and allocates nothing.
#include <filesystem>

namespace ledvora {

// Keeps `file` in the registry for as long as it lives, with a companion removed along with it
// (a database's journal). Names of any length the system accepts are kept; a file is left out
// only when the registry is full (a later run then removes such a leftover by its name).
class InterruptCleanup {
public:
    InterruptCleanup() = default;
    explicit InterruptCleanup(const std::filesystem::path& file) { watch(file); }
    ~InterruptCleanup() { release(); }
    // Keeps `file`, and `companion` unless it is empty, instead of what was kept so far. A name
    // can be kept before its file is created, so that no moment is left in which the file
    // exists unregistered.
    void watch(const std::filesystem::path& file, const std::filesystem::path& companion = {});
    void release() noexcept;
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

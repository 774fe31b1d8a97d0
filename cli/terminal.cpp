#include "cli/terminal.hpp"

#include <memory>

#ifdef _WIN32
#include "console/console_stream.hpp"

#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ledvora {

#ifdef _WIN32

TerminalWriter standard_error_terminal()
{
    // Only a console has a console mode; pipes and files fail the call.
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) == 0) return {};
    // The console's own output handle, written in UTF-16, so that Cyrillic shows whatever the
    // console's code page.
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return {};
    const std::shared_ptr<void> handle(console, CloseHandle);
    // A console that fails a write only loses the progress shown on it.
    return [handle](std::string_view text) { write_utf8(handle.get(), text); };
}

#else

// A file descriptor owned by the writers that share it, closed when the last goes.
class OwnedDescriptor {
public:
    explicit OwnedDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~OwnedDescriptor() { close(descriptor_); }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

TerminalWriter standard_error_terminal()
{
    if (isatty(STDERR_FILENO) != 1) return {};
    const int copy = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return {};
    const auto descriptor = std::make_shared<const OwnedDescriptor>(copy);
    return [descriptor](std::string_view text) {
        // A terminal that fails a write only loses the progress shown on it.
        while (!text.empty()) {
            const ssize_t written = write(descriptor->get(), text.data(), text.size());
            if (written <= 0) return;
            text.remove_prefix(static_cast<std::size_t>(written));
        }
    };
}

#endif

}  // namespace ledvora

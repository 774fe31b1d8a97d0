#include "base/interrupt_signals.hpp"

#include <windows.h>

namespace ledvora {

namespace {

// Set once, before any handler can run.
void (*interrupt_action)() noexcept = nullptr;

BOOL WINAPI on_console_event(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        if (interrupt_action) interrupt_action();
        break;
    default: break;
    }
    // The default handling then ends the program, as it would have.
    return FALSE;
}

}  // namespace

void remove_file_now(const std::filesystem::path::value_type* name) noexcept
{
    // A file the writer still holds open cannot go; a later run removes it by its name.
    DeleteFileW(name);
}

void install_interrupt_handlers(void (*on_interrupt)() noexcept)
{
    interrupt_action = on_interrupt;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

}  // namespace ledvora

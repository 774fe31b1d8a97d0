/*
 * Tells a running process by its handle, which stays unsignalled until the process ends.
 */
#include "base/process_id.hpp"

#include <windows.h>

namespace ledvora {

std::uint64_t current_process_id()
{
    return GetCurrentProcessId();
}

bool process_is_running(std::uint64_t id)
{
    if (id == 0 || id > 0xFFFFFFFFu) return false;
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
    // An ended process can still be opened while another handle to it remains.
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

}  // namespace ledvora

#include "base/process_id.hpp"

#include <cerrno>
#include <csignal>

#include <sys/types.h>
#include <unistd.h>

namespace ledvora {

std::uint64_t current_process_id()
{
    return static_cast<std::uint64_t>(::getpid());
}

bool process_is_running(std::uint64_t id)
{
    const auto pid = static_cast<pid_t>(id);
    if (pid <= 0 || static_cast<std::uint64_t>(pid) != id) return false;
    // Signal 0 only asks whether the process exists; EPERM means it does, as another user's.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace ledvora

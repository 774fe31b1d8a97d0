#include "base/processor_count.hpp"

#include <thread>

#include <sched.h>

namespace ledvora {

std::size_t usable_processor_count()
{
    // The processors the process is allowed on (taskset, a container's limit), not all of them.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        return static_cast<std::size_t>(CPU_COUNT(&allowed));
    }
    const unsigned all = std::thread::hardware_concurrency();
    return all > 0 ? all : 1;
}

}  // namespace ledvora

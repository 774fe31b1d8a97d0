#include "base/processor_count.hpp"

#include <bit>
#include <thread>

#include <windows.h>

namespace ledvora {

std::size_t usable_processor_count()
{
    // The processors of the process's affinity mask, where the system gives one.
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        return static_cast<std::size_t>(std::popcount(static_cast<unsigned long long>(process)));
    }
    const unsigned all = std::thread::hardware_concurrency();
    return all > 0 ? all : 1;
}

}  // namespace ledvora

/*
 * Finds the running program's own file and the resources folder beside it, so the result does not
 * depend on the current directory.
 */
#include "resources/resource_dir.hpp"

#ifdef _WIN32
#include <windows.h>

#include <string>
#include <system_error>
#endif

namespace ledvora {

std::filesystem::path executable_path()
{
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
        // A path that does not fit comes back cut, with the buffer's full size as its length, so
        // 260 characters are followed by a try with 520.
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
#else
    return std::filesystem::read_symlink("/proc/self/exe");
#endif
}

std::filesystem::path resource_dir()
{
    return executable_path().parent_path() / "resources";
}

}  // namespace ledvora

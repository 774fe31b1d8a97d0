/*
 * Creates a scratch file under a random hidden name and hands it over as a C stream. The Win32
 * handle is wrapped in a descriptor and that in a stream; ownership moves with each wrapping, so a
 * failure closes just the outermost layer reached.
 */
#include "base/scratch_file.hpp"

#include "base/process_id.hpp"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace ledvora {

UniqueFile open_scratch_file(const std::filesystem::path& folder)
{
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(L".") : folder;
    std::random_device entropy;
    // The shift binds tighter than ^, so one draw fills the upper 32 bits of the seed and the
    // other the lower.
    std::mt19937_64 random(static_cast<std::uint64_t>(entropy()) << 32 ^ entropy());
    DWORD error = ERROR_FILE_EXISTS;
    // Only a name already taken is tried again, up to 100 times; any other error ends the loop and
    // is thrown below.
    for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
        const std::filesystem::path name =
            where / path_from_utf8(".~ledvora-" + std::to_string(current_process_id()) + "-" + digits + ".part");
        // The system deletes the file when its last handle closes, also when the process dies.
        const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                          nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            error = GetLastError();
            continue;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
        if (fd < 0) {
            CloseHandle(handle);
            throw std::system_error(EMFILE, std::generic_category(), path_to_utf8(where));
        }
        std::FILE* file = _fdopen(fd, "w+b");
        if (!file) {
            // Closes the handle too, which the descriptor has owned since _open_osfhandle.
            _close(fd);
            throw std::system_error(EMFILE, std::generic_category(), path_to_utf8(where));
        }
        return UniqueFile(file);
    }
    throw std::system_error(static_cast<int>(error), std::system_category(), path_to_utf8(where));
}

}  // namespace ledvora

/*
 * Starts a separate program and leaves it running on its own. The path is checked first, so that a
 * missing file and a program that will not start give different failures.
 */
#include "cli/window_program.hpp"

#include "base/failure.hpp"
#include "base/file_io.hpp"
#include "base/quoted_name.hpp"

#include <windows.h>

#include <string>

namespace ledvora {

int start_window_program(const std::filesystem::path& program)
{
    const std::string name = quoted_name(path_to_utf8(program));
    std::error_code error;
    // The overload with an error code does not throw: a path that cannot be queried counts as
    // missing, and so does a folder.
    if (!std::filesystem::is_regular_file(program, error)) {
        throw FileNotFound("Прозор програма није могуће отворити: фајл " + name + " не постоји.");
    }
    // The command line holds only the program's own name, quoted: the window gets no source.
    std::wstring command_line = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line it is given, hence the mutable buffer. The
    // FALSE keeps this program's inheritable handles out of the new process.
    if (CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process) == 0) {
        throw Failure("Прозор програма није могуће отворити: програм " + name + " није могуће покренути.");
    }
    // Closing these handles does not end the started program; keeping them would leak both.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

}  // namespace ledvora

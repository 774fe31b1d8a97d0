/*
 * Collects the program's arguments as UTF-8 strings: on Windows by splitting and converting the
 * process's wide command line, elsewhere by copying argv as it stands.
 */
#include "console/utf8_arguments.hpp"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace ledvora {

std::vector<std::string> utf8_arguments(int argc, char** argv)
{
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        // The size includes the closing zero: "a.iso" measures 6 and gets a string of 5.
        std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr, nullptr);
        arguments.push_back(std::move(text));
    }
    // The array and its strings are one block, freed by this single call.
    LocalFree(wide);
    return arguments;
#else
    return std::vector<std::string>(argv, argv + argc);
#endif
}

}  // namespace ledvora

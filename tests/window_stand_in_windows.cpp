// Stands in for the window program in the console program's tests: records beside itself how
// many arguments it was given, then ends.
#include <windows.h>
#include <shellapi.h>

#include <string>

int main()
{
    int count = 0;
    LocalFree(CommandLineToArgvW(GetCommandLineW(), &count));
    std::wstring path(MAX_PATH * 4, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    path = path.substr(0, path.find_last_of(L'\\') + 1) + L"started.txt";
    const std::string record = "arguments: " + std::to_string(count - 1);
    // Written under another name first, so that the test never reads half a record.
    const std::wstring partial = path + L".part";
    const HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);
    return MoveFileW(partial.c_str(), path.c_str()) != 0 ? 0 : 1;
}

/*
 * Gives a test a console screen buffer of its own and reads back what programs wrote there.
 * Construction makes sure a console exists, remembers the active screen and the output code page,
 * then switches both; destruction puts them back. In between, a child process can write through
 * the inheritable handle, and the text is gathered row by row from the buffer's character cells
 * and turned into UTF-8.
 */
#include "test_console_windows.hpp"

#include "test_support.hpp"

#include <windows.h>

#include <stdexcept>

namespace ledvora::test {

namespace {

HANDLE new_screen()
{
    // TRUE makes the handle inheritable; without it a child process could not use the screen as
    // its standard output.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                     CONSOLE_TEXTMODE_BUFFER, nullptr);
}

// The test's console, made when it has none it can use. A test run by CTest may have none,
// or (under Wine, without a terminal) one without screens.
bool have_console()
{
    const HANDLE probe = new_screen();
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return true;
    }
    // A process can be attached to one console at most, so AllocConsole would fail while the
    // unusable one is still attached.
    FreeConsole();
    if (AllocConsole() == 0) return false;
    const HANDLE again = new_screen();
    if (again == INVALID_HANDLE_VALUE) return false;
    CloseHandle(again);
    return true;
}

std::string utf8(std::wstring_view wide)
{
    if (wide.empty()) return {};
    // The first call only measures. The length is passed explicitly, so no terminating null is
    // counted: one Cyrillic letter gives 2.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return text;
}

}  // namespace

std::string ConsoleScreen::unavailable()
{
    if (have_console()) return {};
    return "this test process cannot open a console (under Wine a console needs a display, such as Xvfb)";
}

ConsoleScreen::ConsoleScreen()
{
    if (!have_console()) throw std::runtime_error(unavailable());
    // CONOUT$ opens the active screen even when standard output is redirected, so this must come
    // before the new screen is shown.
    previous_screen_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    screen_ = new_screen();
    if (screen_ == INVALID_HANDLE_VALUE || SetConsoleActiveScreenBuffer(screen_) == 0) {
        throw std::runtime_error("cannot show a new console screen");
    }
    previous_code_page_ = GetConsoleOutputCP();
    if (SetConsoleOutputCP(437) == 0) throw std::runtime_error("cannot set the console's code page");
}

ConsoleScreen::~ConsoleScreen()
{
    SetConsoleOutputCP(previous_code_page_);
    if (previous_screen_ != INVALID_HANDLE_VALUE) {
        // The earlier screen is shown again before the handle of the test's own is closed.
        SetConsoleActiveScreenBuffer(previous_screen_);
        CloseHandle(previous_screen_);
    }
    CloseHandle(screen_);
}

std::string ConsoleScreen::text() const
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(screen_, &info) == 0) throw std::runtime_error("cannot read the console screen");
    std::string text;
    std::size_t wanted = 0;  // the text up to the last line that holds anything
    std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
    for (SHORT row = 0; row < info.dwSize.Y; ++row) {
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen_, line.data(), static_cast<DWORD>(line.size()), COORD{0, row}, &read);
        std::wstring_view shown(line.data(), read);
        // For "ab" and trailing spaces the last index is 1, so two characters stay. A blank row
        // gives npos, and npos + 1 wraps to 0, leaving an empty view.
        shown = shown.substr(0, shown.find_last_not_of(L' ') + 1);
        if (row > 0) text += '\n';
        text += utf8(shown);
        // Rows "a", "", "b", "" build "a\n\nb\n"; wanted stops at 4, so the blank row in between
        // survives and the final newline is cut.
        if (!shown.empty()) wanted = text.size();
    }
    text.resize(wanted);
    return text;
}

}  // namespace ledvora::test

// Drives the real window program as a librarian does, with the keyboard only, and measures where
// its windows open: plain Win32, no test framework, so that it runs under Wine beside
// ledvora.exe. The files the program writes are checked afterwards by window_under_wine.sh.
//
// Usage: ledvora_window_driver SCENARIO LEDVORA_EXE APP_DATA [PATHS...]
//   first  ISO XLSX PDF BAD_ISO   a first start with an empty application data folder: the About
//                                 window, a load, the export, the book and an error box, then
//                                 the window closed while idle
//   again  BIG_ISO                a second start: no About window; the window closed while a
//                                 load runs
//   opens                         an installed program: the executable's icon, its window
//                                 opening with that icon's window class, and closing
//   installs                      LEDVORA_EXE names the installer, run as by a double-click:
//                                 the welcome, the parts with the desktop shortcut ticked, the
//                                 folder and the last page, which starts the program
// Prints one line per step; returns 1 at the first failed step.
#include "desktop/placement/centered_position.hpp"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using ledvora::ScreenRect;
using Clock = std::chrono::steady_clock;

constexpr const wchar_t* MAIN_TITLE = L"ТАРВИН инвентарна књига монографских публикација – CDS/ISIS";
constexpr auto poll_interval = std::chrono::milliseconds(50);
// Qt's first start in a new Wine prefix loads a great deal; later windows come quickly.
constexpr auto start_timeout = std::chrono::seconds(90);
constexpr auto window_timeout = std::chrono::seconds(30);
// A native dialog grows a few pixels after it first activates (the classic frame's
// adjustments); the hook centred it at activation, so its corner may be off by half of that.
constexpr long native_tolerance = 3;

// The whole screen as a 24-bit BMP file, for a look at what a failed step left on it.
void save_screen(const std::wstring& file)
{
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const int stride = (width * 3 + 3) & ~3;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, GetSystemMetrics(SM_XVIRTUALSCREEN),
               GetSystemMetrics(SM_YVIRTUALSCREEN), SRCCOPY);
        GdiFlush();
        BITMAPFILEHEADER header{};
        header.bfType = 0x4D42;
        header.bfOffBits = sizeof header + sizeof info.bmiHeader;
        header.bfSize = header.bfOffBits + static_cast<DWORD>(stride) * static_cast<DWORD>(height);
        if (FILE* out = _wfopen(file.c_str(), L"wb")) {
            std::fwrite(&header, sizeof header, 1, out);
            std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
            std::fwrite(bits, static_cast<std::size_t>(stride), static_cast<std::size_t>(height), out);
            std::fclose(out);
        }
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// A failed step: the screen is saved while the program still shows it; wmain reports the step,
// and the program under test is ended on the way out.
struct StepFailed {
    std::string what;
};

[[noreturn]] void fail(const std::string& what)
{
    if (const wchar_t* shot = _wgetenv(L"LEDVORA_DRIVER_SCREENSHOT")) save_screen(shot);
    throw StepFailed{what};
}

void ok(const std::string& what)
{
    std::printf("ok: %s\n", what.c_str());
    std::fflush(stdout);
}

std::string utf8(const std::wstring& text)
{
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::string describe(const RECT& rect)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%ld,%ld) %ldx%ld", rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top);
    return text;
}

std::wstring window_title(HWND window)
{
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    return title;
}

// The visible top-level windows of one process that carry a title.
std::vector<HWND> process_windows(DWORD process)
{
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s.process && IsWindowVisible(window) && GetWindowTextLengthW(window) > 0) {
                s.found.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::optional<HWND> find_window(DWORD process, const std::wstring& title)
{
    for (HWND window : process_windows(process)) {
        if (window_title(window) == title) return window;
    }
    return std::nullopt;
}

HWND wait_for_window(DWORD process, const std::wstring& title, Clock::duration timeout = window_timeout)
{
    const auto until = Clock::now() + timeout;
    while (Clock::now() < until) {
        if (const auto window = find_window(process, title)) {
            // Let it settle: it is shown, then activated, then moved by the hook.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            return *window;
        }
        std::this_thread::sleep_for(poll_interval);
    }
    std::string open;
    for (HWND window : process_windows(process)) open += " „" + utf8(window_title(window)) + "“";
    fail("no window „" + utf8(title) + "“ appeared; open:" + (open.empty() ? " none" : open));
}

// Whether `holds()` came true within `timeout`, asked every poll interval.
template <typename Condition>
bool came_true(Clock::duration timeout, Condition holds)
{
    const auto until = Clock::now() + timeout;
    while (Clock::now() < until) {
        if (holds()) return true;
        std::this_thread::sleep_for(poll_interval);
    }
    return false;
}

void wait_until_gone(HWND window, const std::string& what)
{
    if (!came_true(window_timeout, [window] { return !IsWindow(window) || !IsWindowVisible(window); })) {
        fail(what + " did not close");
    }
}

// A window under a modal dialog is disabled and drops a close it is sent; the dialog's window
// can be gone some time before its owner takes input again.
void wait_until_enabled(HWND window, const std::string& what)
{
    if (!came_true(window_timeout, [window] { return IsWindowEnabled(window) != FALSE; })) {
        fail(what + " did not take input again");
    }
}

ScreenRect content_rect(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return {origin.x, origin.y, client.right, client.bottom};
}

// --- Keyboard input, as the librarian's keystrokes reach the focused window. ---

void send_inputs(std::vector<INPUT> inputs)
{
    if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size()) {
        fail("the keystrokes could not be sent");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

INPUT key(WORD virtual_key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtual_key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void press(WORD virtual_key, std::optional<WORD> modifier = std::nullopt)
{
    std::vector<INPUT> inputs;
    if (modifier) inputs.push_back(key(*modifier, false));
    inputs.push_back(key(virtual_key, false));
    inputs.push_back(key(virtual_key, true));
    if (modifier) inputs.push_back(key(*modifier, true));
    send_inputs(std::move(inputs));
}

void type_text(const std::wstring& text)
{
    std::vector<INPUT> inputs;
    for (const wchar_t unit : text) {
        for (const bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = unit;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    send_inputs(std::move(inputs));
}

// --- Placement. ---

// Reports how far a window's corner lies from where it should be, and fails past `tolerance`.
void expect_corner(const std::string& name, const RECT& frame, const ScreenRect& content, long dx, long dy,
                   long tolerance)
{
    char line[256];
    std::snprintf(line, sizeof line, "%s at %s, content (%lld,%lld) %lldx%lld, off its corner by (%ld,%ld)",
                  name.c_str(), describe(frame).c_str(), static_cast<long long>(content.x),
                  static_cast<long long>(content.y), static_cast<long long>(content.width),
                  static_cast<long long>(content.height), dx, dy);
    if (std::labs(dx) > tolerance || std::labs(dy) > tolerance) fail(line);
    ok(line);
}

// A native dialog, centred by the hook: its whole window rectangle over the owner's content area.
void expect_native_centred(HWND dialog, HWND owner, const std::string& name)
{
    RECT frame{};
    GetWindowRect(dialog, &frame);
    const auto want = ledvora::centered_position(content_rect(owner), frame.right - frame.left,
                                                 frame.bottom - frame.top);
    expect_corner(name, frame, content_rect(dialog), frame.left - static_cast<long>(want.x),
                  frame.top - static_cast<long>(want.y), native_tolerance);
}

// One of the program's own windows, placed by the toolkit: the corner computed from its content
// size over the main window's content area, moved within the screen's work area where the
// window would reach past it, is where the toolkit puts the window's visible frame. Qt takes the
// left, right and bottom borders for the invisible resize borders of Windows 10 and later: the
// visible frame's left edge is the content's, its top edge the title bar's.
void expect_own_centred(HWND window, HWND owner, const std::string& name)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    const ScreenRect content = content_rect(window);
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const auto want =
        ledvora::kept_within(ledvora::centered_position(content_rect(owner), content.width, content.height),
                             frame.right - frame.left, frame.bottom - frame.top,
                             {area.left, area.top, area.right - area.left, area.bottom - area.top});
    expect_corner(name, frame, content, static_cast<long>(content.x - want.x), frame.top - static_cast<long>(want.y),
                  0);
}

// --- The program. ---

// The running ledvora.exe; ended when the driver leaves it behind after a failed step.
struct Program {
    PROCESS_INFORMATION process{};
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program()
    {
        if (process.hProcess == nullptr) return;
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 10000);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
};

// Starts ledvora.exe with LOCALAPPDATA naming the test's own application data folder.
void start(Program& program, const std::wstring& exe, const std::wstring& app_data)
{
    SetEnvironmentVariableW(L"LOCALAPPDATA", app_data.c_str());
    std::wstring command = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &program.process)) {
        program.process = {};
        fail("ledvora.exe did not start (error " + std::to_string(GetLastError()) + ")");
    }
}

DWORD wait_for_exit(Program& program)
{
    if (WaitForSingleObject(program.process.hProcess, 30000) != WAIT_OBJECT_0) {
        fail("the program did not end after its window was closed");
    }
    DWORD status = 0;
    GetExitCodeProcess(program.process.hProcess, &status);
    CloseHandle(program.process.hProcess);
    CloseHandle(program.process.hThread);
    program.process = {};
    return status;
}

HWND main_window(const Program& program)
{
    const HWND main = wait_for_window(program.process.dwProcessId, MAIN_TITLE, start_timeout);
    const ScreenRect area = content_rect(main);
    const std::string size = std::to_string(area.width) + "x" + std::to_string(area.height);
    if (area.width != 1250 || area.height != 570) fail("the main window's content area is " + size);
    ok("main window with its title, content area " + size);
    return main;
}

void bring_forward(HWND window)
{
    SetForegroundWindow(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// A native file dialog: check its place, type the path, confirm.
void answer_file_dialog(DWORD process, HWND main, const std::wstring& title, const std::wstring& path)
{
    const HWND dialog = wait_for_window(process, title);
    expect_native_centred(dialog, main, "file dialog „" + utf8(title) + "“");
    // The dialog's file name field has the focus: replace whatever it proposes (a save dialog
    // proposes the source's name). Wine's field takes no Ctrl+A: the selection runs from the
    // end back to the start.
    press(VK_END);
    press(VK_HOME, VK_SHIFT);
    type_text(path);
    press(VK_RETURN);
    wait_until_gone(dialog, "the file dialog");
}

// A message box: check its place and close it with Return.
void acknowledge_box(DWORD process, HWND main, const std::wstring& title, Clock::duration timeout = window_timeout)
{
    const HWND box = wait_for_window(process, title, timeout);
    expect_native_centred(box, main, "message box „" + utf8(title) + "“");
    press(VK_RETURN);
    wait_until_gone(box, "the message box");
}

// Moves the keyboard focus along the toolbar: positive steps to the right, negative to the left
// (Tab leaves the toolbar for the find).
void tab(int steps)
{
    for (int i = 0; i < std::abs(steps); ++i) press(steps > 0 ? VK_RIGHT : VK_LEFT);
}

int first_start(const std::wstring& exe, const std::wstring& app_data, const std::vector<std::wstring>& paths)
{
    if (paths.size() != 4) fail("first: ISO XLSX PDF BAD_ISO expected");
    const std::wstring &iso = paths[0], &xlsx = paths[1], &pdf = paths[2], &bad = paths[3];
    Program program;
    start(program, exe, app_data);
    const DWORD pid = program.process.dwProcessId;
    const HWND main = main_window(program);

    // With an empty application data folder the About window opens by itself.
    const HWND about = wait_for_window(pid, L"О апликацији");
    expect_own_centred(about, main, "About window");
    bring_forward(about);
    press(VK_ESCAPE);
    wait_until_gone(about, "the About window");
    ok("About window closed with Escape");

    // The focus is on the first button, "Учитај ISO фајл".
    bring_forward(main);
    press(VK_SPACE);
    answer_file_dialog(pid, main, L"Учитај ISO фајл", iso);
    acknowledge_box(pid, main, L"Учитавање је завршено", std::chrono::seconds(120));
    ok("ISO loaded");

    // Third button: "Извези у Excel фајл".
    tab(2);
    press(VK_SPACE);
    answer_file_dialog(pid, main, L"Сачувај извоз", xlsx);
    acknowledge_box(pid, main, L"Извоз је завршен", std::chrono::seconds(120));
    ok("workbook exported");

    // Fifth button: "Изради PDF инвентарну књигу", its options confirmed with Return.
    tab(2);
    press(VK_SPACE);
    const HWND options = wait_for_window(pid, L"Одаберите опције за штампу");
    expect_own_centred(options, main, "print options dialog");
    press(VK_RETURN);
    wait_until_gone(options, "the print options dialog");
    // The example's findings in the book's range are told of; Return prints anyway.
    acknowledge_box(pid, main, L"Провера пре штампе", std::chrono::seconds(120));
    answer_file_dialog(pid, main, L"Сачувај извоз", pdf);
    acknowledge_box(pid, main, L"Извоз је завршен", std::chrono::seconds(180));
    ok("book written");

    // Back to the first button: a source that is not an ISO file ends in the error box.
    tab(-4);
    press(VK_SPACE);
    answer_file_dialog(pid, main, L"Учитај ISO фајл", bad);
    acknowledge_box(pid, main, L"Грешка");
    ok("a damaged source ends in the error box");

    wait_until_enabled(main, "the main window");
    PostMessageW(main, WM_CLOSE, 0, 0);
    const DWORD status = wait_for_exit(program);
    if (status != 0) fail("closing the idle window ended the program with status " + std::to_string(status));
    ok("closing the window ended the program with status 0");
    return 0;
}

int second_start(const std::wstring& exe, const std::wstring& app_data, const std::vector<std::wstring>& paths)
{
    if (paths.size() != 1) fail("again: BIG_ISO expected");
    Program program;
    start(program, exe, app_data);
    const DWORD pid = program.process.dwProcessId;
    const HWND main = main_window(program);

    // The About window was shown once: it stays closed now (it would open after 250 ms).
    std::this_thread::sleep_for(std::chrono::seconds(2));
    if (find_window(pid, L"О апликацији")) fail("the About window opened again on the second start");
    ok("no About window on the second start");

    // The keyboard is in the list of the catalogues kept by the first start: the ISO button by
    // its access key.
    bring_forward(main);
    press('I', VK_MENU);
    answer_file_dialog(pid, main, L"Учитај ISO фајл", paths[0]);
    // The load runs: close the window under it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    wait_until_enabled(main, "the main window");
    if (find_window(pid, L"Учитавање је завршено")) fail("the load ended before the window could be closed under it");
    PostMessageW(main, WM_CLOSE, 0, 0);
    const DWORD status = wait_for_exit(program);
    if (status != 0) fail("closing the window during a load ended the program with status " + std::to_string(status));
    ok("closing the window during a load ended the program with status 0");
    return 0;
}

// The width of the icon the executable carries under the name Qt loads for its window class, at
// the size asked for; 0 when there is none.
int executable_icon_width(const std::wstring& exe, int size)
{
    const HMODULE image = LoadLibraryExW(exe.c_str(), nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!image) return 0;
    int width = 0;
    if (const auto icon = static_cast<HICON>(LoadImageW(image, L"IDI_ICON1", IMAGE_ICON, size, size, 0))) {
        ICONINFO info{};
        BITMAP bitmap{};
        if (GetIconInfo(icon, &info) && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) width = bitmap.bmWidth;
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    FreeLibrary(image);
    return width;
}

int opens(const std::wstring& exe, const std::wstring& app_data)
{
    for (const int size : {16, 32, 48, 256}) {
        const int width = executable_icon_width(exe, size);
        if (width != size)
            fail("the executable's icon at " + std::to_string(size) + " pixels is " + std::to_string(width) + " wide");
    }
    ok("the executable carries its icon at 16, 32, 48 and 256 pixels");
    Program program;
    start(program, exe, app_data);
    const HWND main = main_window(program);
    // Qt gives its top-level windows a class of their own, registered with that icon, which
    // the title bar and the task bar show.
    wchar_t name[256] = {};
    GetClassNameW(main, name, 256);
    if (!std::wstring(name).ends_with(L"QWindowIcon")) fail("the main window's class is " + utf8(name));
    ok("the main window is of the class with the executable's icon");
    PostMessageW(main, WM_CLOSE, 0, 0);
    const DWORD status = wait_for_exit(program);
    if (status != 0) fail("closing the window ended the program with status " + std::to_string(status));
    ok("closing the window ended the program with status 0");
    return 0;
}

// The visible controls of a window and of the dialogs inside it, as NSIS's pages nest them.
std::vector<HWND> descendants(HWND window)
{
    std::vector<HWND> found;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM parameter) -> BOOL {
            if (IsWindowVisible(child)) reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring class_name(HWND window)
{
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

std::optional<HWND> control_with_text(HWND window, const std::wstring& text)
{
    for (HWND child : descendants(window)) {
        if (window_title(child) == text) return child;
    }
    return std::nullopt;
}

// The installer keeps one caption on every page; a page is told by its heading.
HWND wait_for_page(DWORD process, const std::wstring& caption, const std::wstring& heading,
                   Clock::duration timeout = window_timeout)
{
    // NSIS ends its caption with a space where a page has no caption of its own.
    const auto trimmed = [](std::wstring text) {
        while (!text.empty() && text.back() == L' ') text.pop_back();
        return text;
    };
    const auto until = Clock::now() + timeout;
    while (Clock::now() < until) {
        for (HWND window : process_windows(process)) {
            if (trimmed(window_title(window)) == caption && control_with_text(window, heading)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                return window;
            }
        }
        std::this_thread::sleep_for(poll_interval);
    }
    fail("the installer's page „" + utf8(heading) + "“ did not appear");
}

// The control that has the keyboard focus in the thread of `window`.
HWND focused_control(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

// A top-level window of any process, by its title: the installer starts the program itself.
std::optional<HWND> find_any_window(const std::wstring& title)
{
    struct Search {
        const std::wstring& title;
        std::optional<HWND> found;
    } search{title, std::nullopt};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            if (IsWindowVisible(window) && window_title(window) == s.title) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int installs(const std::wstring& setup, const std::wstring& app_data)
{
    constexpr const wchar_t* caption = L"Ледвора Инсталација";
    Program program;
    start(program, setup, app_data);
    const DWORD pid = program.process.dwProcessId;

    HWND page = wait_for_page(pid, caption, L"Добродошли у водич за инсталацију програма Ледвора", start_timeout);
    ok("the installer welcomes");
    bring_forward(page);
    press(VK_RETURN);

    // The parts: the program, always, and the desktop shortcut, off until ticked. Tab reaches
    // the list; Home and Down pick the shortcut's line and Space ticks it.
    page = wait_for_page(pid, caption, L"Избор компоненти за инсталацију");
    bring_forward(page);
    HWND list = nullptr;
    for (int step = 0; step < 8 && list == nullptr; ++step) {
        if (class_name(focused_control(page)) == L"SysTreeView32") {
            list = focused_control(page);
        } else {
            press(VK_TAB);
        }
    }
    if (list == nullptr) fail("the parts' list could not be reached with Tab");
    press(VK_HOME);
    press(VK_DOWN);
    press(VK_SPACE);
    ok("the desktop shortcut ticked among the parts");
    press(VK_RETURN);

    page = wait_for_page(pid, caption, L"Избор фолдера за инсталацију");
    ok("the installer asks for the folder");
    bring_forward(page);
    press(VK_RETURN);

    page = wait_for_page(pid, caption, L"Завршена инсталација програма Ледвора", std::chrono::seconds(120));
    ok("the installer has installed");
    const auto run = control_with_text(page, L"Покрени Ледвору");
    if (!run) fail("the last page offers no „Покрени Ледвору“");
    if (SendMessageW(*run, BM_GETCHECK, 0, 0) != BST_CHECKED) fail("„Покрени Ледвору“ is not ticked");
    ok("the last page offers „Покрени Ледвору“, ticked");
    bring_forward(page);
    press(VK_RETURN);
    const DWORD status = wait_for_exit(program);
    if (status != 0) fail("the installer ended with status " + std::to_string(status));
    ok("the installer ended with status 0");

    // The installed program, started by the last page.
    std::optional<HWND> main;
    came_true(start_timeout, [&main] { return (main = find_any_window(MAIN_TITLE)).has_value(); });
    if (!main) fail("„Покрени Ледвору“ did not start the program");
    DWORD started = 0;
    GetWindowThreadProcessId(*main, &started);
    Program installed;
    installed.process.hProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE,
                                             started);
    if (installed.process.hProcess == nullptr) fail("the started program could not be followed");
    ok("the last page started the installed program");
    PostMessageW(*main, WM_CLOSE, 0, 0);
    const DWORD closed = wait_for_exit(installed);
    if (closed != 0) fail("closing the started program ended it with status " + std::to_string(closed));
    ok("closing the started program ended it with status 0");
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        std::printf("usage: ledvora_window_driver first|again|opens|installs LEDVORA_EXE APP_DATA [PATHS...]\n");
        return 2;
    }
    const std::wstring scenario = argv[1];
    const std::vector<std::wstring> paths(argv + 4, argv + argc);
    try {
        if (scenario == L"first") return first_start(argv[2], argv[3], paths);
        if (scenario == L"again") return second_start(argv[2], argv[3], paths);
        if (scenario == L"opens") return opens(argv[2], argv[3]);
        if (scenario == L"installs") return installs(argv[2], argv[3]);
    } catch (const StepFailed& failure) {
        std::printf("FAIL: %s\n", failure.what.c_str());
        return 1;
    }
    std::printf("unknown scenario\n");
    return 2;
}

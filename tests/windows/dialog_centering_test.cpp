// The desktop's dialog centring hook, run as a real Windows program: a main window is placed well
// away from the middle of the screen, and a message box, a file open dialog and the classic file
// open dialog owned by it are opened with the hook installed (they must lie centred over the main window's content
// area) and without it (they must not, or the first half would prove nothing). A hook of the test's own, below the
// centring hook in the chain, records each dialog's rectangle as it becomes active; a second thread finds the dialog,
// waits until its rectangle stops changing, measures it and closes it.
//
// Plain Win32 and COM, no test framework: the program prints one line per case and returns 1
// when any case fails, 2 when a dialog never appeared.
//
// Usage: ledvora_dialog_centering_test [--hold MILLISECONDS]
//   --hold keeps every dialog open that much longer after it was measured (for a screenshot).
#include "desktop/placement/centered_position.hpp"
#include "desktop/placement/centering_hook.hpp"

#include <windows.h>
#include <commdlg.h>
#include <shobjidl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace {

using ledvora::ScreenPoint;
using ledvora::ScreenRect;

enum class DialogKind { message_box, file_open, classic_file_open };

struct Case {
    const char* name;
    DialogKind kind;
    bool hooked;
};

// Where the main window is put: its content area's centre lies far from the screen's, so a
// dialog the system places by itself cannot land there by chance.
constexpr int owner_left = 60;
constexpr int owner_top = 50;
// A content area of 553 x 404: the file open dialog, larger than that under Wine, gets odd
// negative margins whose halves must round down.
constexpr int owner_width = 561;
constexpr int owner_height = 431;

// A dialog left where the system puts it must be at least this far from the centred corner.
constexpr long off_centre_minimum = 40;

constexpr auto poll_interval = std::chrono::milliseconds(20);
constexpr auto settle_time = std::chrono::milliseconds(400);
constexpr auto appear_timeout = std::chrono::seconds(20);
constexpr auto settle_timeout = std::chrono::seconds(5);
constexpr auto close_timeout = std::chrono::seconds(5);

std::string describe(const RECT& rect)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%ld,%ld) %ldx%ld", rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top);
    return text;
}

std::string describe(const ScreenRect& rect)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%lld,%lld) %lldx%lld", static_cast<long long>(rect.x),
                  static_cast<long long>(rect.y), static_cast<long long>(rect.width),
                  static_cast<long long>(rect.height));
    return text;
}

bool same_rect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets the window system deliver what is pending (the X server maps and places windows
// asynchronously under Wine).
void pump_messages_for(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

HWND create_owner_window(HINSTANCE instance)
{
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = L"LedvoraDialogCentringOwner";
    if (RegisterClassW(&window_class) == 0) return nullptr;
    const HWND window = CreateWindowExW(0, window_class.lpszClassName, L"Ледвора", WS_OVERLAPPEDWINDOW, owner_left,
                                        owner_top, owner_width, owner_height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return nullptr;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetForegroundWindow(window);
    pump_messages_for(std::chrono::milliseconds(300));
    return window;
}

// The visible dialog-class window of `thread` that `owner` owns, if there is one.
HWND find_owned_dialog(DWORD thread, HWND owner)
{
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* wanted = reinterpret_cast<Search*>(parameter);
            wchar_t class_name[16] = {};
            GetClassNameW(window, class_name, 16);
            if (std::wcscmp(class_name, L"#32770") == 0 && IsWindowVisible(window) &&
                GetWindow(window, GW_OWNER) == wanted->owner) {
                wanted->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void print_thread_windows(DWORD thread)
{
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM) -> BOOL {
            wchar_t class_name[64] = {};
            GetClassNameW(window, class_name, 64);
            RECT rect{};
            GetWindowRect(window, &rect);
            std::printf("  window %p class %ls visible %d owner %p rect %s\n", static_cast<void*>(window), class_name,
                        IsWindowVisible(window) ? 1 : 0, static_cast<void*>(GetWindow(window, GW_OWNER)),
                        describe(rect).c_str());
            return TRUE;
        },
        0);
}

// The rectangle of the first window other than the owner that became active on this thread
// while the observer was installed. A hook procedure gets no context of its own, hence the
// thread-local record.
struct Activation {
    HWND owner = nullptr;
    std::optional<RECT> rect;
};
thread_local Activation activation;

LRESULT CALLBACK observe_activation(int code, WPARAM window, LPARAM parameter)
{
    const HWND activated = reinterpret_cast<HWND>(window);
    RECT rect{};
    if (code == HCBT_ACTIVATE && activated != activation.owner && !activation.rect && GetWindowRect(activated, &rect)) {
        activation.rect = rect;
    }
    return CallNextHookEx(nullptr, code, window, parameter);
}

// What the watching thread saw of one dialog.
struct Sighting {
    RECT settled{};  // the rectangle once it had stopped changing
    bool closed = false;
};

// Runs on a second thread while the main thread sits in the dialog: finds the dialog, measures
// it once its rectangle is steady, keeps it open `hold` longer, then closes it. A dialog that
// never appears ends the program, since the main thread would wait in it for ever.
Sighting watch_dialog(DWORD thread, HWND owner, const char* name, std::chrono::milliseconds hold)
{
    Sighting sighting;
    const auto give_up = std::chrono::steady_clock::now() + appear_timeout;
    HWND dialog = nullptr;
    while ((dialog = find_owned_dialog(thread, owner)) == nullptr) {
        if (std::chrono::steady_clock::now() > give_up) {
            std::printf("FAIL %s: no dialog owned by the main window appeared; the thread's windows:\n", name);
            print_thread_windows(thread);
            std::fflush(stdout);
            ExitProcess(2);
        }
        std::this_thread::sleep_for(poll_interval);
    }
    GetWindowRect(dialog, &sighting.settled);
    auto steady_since = std::chrono::steady_clock::now();
    const auto settle_end = steady_since + settle_timeout;
    while (std::chrono::steady_clock::now() - steady_since < settle_time &&
           std::chrono::steady_clock::now() < settle_end) {
        std::this_thread::sleep_for(poll_interval);
        RECT now{};
        GetWindowRect(dialog, &now);
        if (!same_rect(now, sighting.settled)) {
            sighting.settled = now;
            steady_since = std::chrono::steady_clock::now();
        }
    }
    std::this_thread::sleep_for(hold);
    // WM_CLOSE ends a message box and cancels a file dialog; IDCANCEL is the second try.
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    const auto close_end = std::chrono::steady_clock::now() + close_timeout;
    bool second_try = false;
    while (IsWindow(dialog) && IsWindowVisible(dialog)) {
        if (std::chrono::steady_clock::now() > close_end) {
            if (second_try) return sighting;
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            second_try = true;
        }
        std::this_thread::sleep_for(poll_interval);
    }
    sighting.closed = true;
    return sighting;
}

// Runs one native dialog owned by `owner` and returns a failure text, or nothing.
std::optional<std::string> run_dialog(DialogKind kind, HWND owner)
{
    if (kind == DialogKind::message_box) {
        MessageBoxW(owner, L"Извоз је завршен.", L"Извоз је завршен", MB_OK | MB_ICONINFORMATION);
        return std::nullopt;
    }
    if (kind == DialogKind::classic_file_open) {
        wchar_t path[MAX_PATH] = {};
        OPENFILENAMEW choice{};
        choice.lStructSize = sizeof choice;
        choice.hwndOwner = owner;
        choice.lpstrFilter = L"ISO датотеке\0*.iso\0";
        choice.lpstrFile = path;
        choice.nMaxFile = MAX_PATH;
        choice.lpstrTitle = L"Изаберите пратећи XRF фајл из исте копије базе";
        choice.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
        if (GetOpenFileNameW(&choice) || CommDlgExtendedError() != 0) {
            return "the closed classic file dialog did not report a cancel";
        }
        return std::nullopt;
    }
    IFileOpenDialog* dialog = nullptr;
    HRESULT result = CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                      reinterpret_cast<void**>(&dialog));
    if (FAILED(result)) return "CoCreateInstance(CLSID_FileOpenDialog) failed: " + std::to_string(result);
    const COMDLG_FILTERSPEC filters[] = {{L"ISO датотеке", L"*.iso"}};
    dialog->SetFileTypes(1, filters);
    dialog->SetTitle(L"Учитај ISO фајл");
    result = dialog->Show(owner);
    dialog->Release();
    if (result != HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
        return "the closed file dialog did not report a cancel: " + std::to_string(result);
    }
    return std::nullopt;
}

long width_of(const RECT& rect)
{
    return rect.right - rect.left;
}

long height_of(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// How far a window's corner lies from the corner that centres it over `content`.
POINT offset_from_centre(const RECT& window, const ScreenRect& content)
{
    const ScreenPoint centred = ledvora::centered_position(content, width_of(window), height_of(window));
    return {window.left - static_cast<long>(centred.x), window.top - static_cast<long>(centred.y)};
}

// Half a size change, rounded up: how far the centre of a window moves when it grows by `change`
// while its corner stays.
long half_growth(long change)
{
    return (std::labs(change) + 1) / 2;
}

// Runs one case; prints what was measured and returns whether it passed.
bool run_case(const Case& test, HWND owner, std::chrono::milliseconds hold)
{
    const std::optional<ScreenRect> content = ledvora::native_content_rect(reinterpret_cast<std::uintptr_t>(owner));
    if (!content) {
        std::printf("FAIL %s: the main window's content area cannot be read\n", test.name);
        return false;
    }
    RECT owner_before{};
    GetWindowRect(owner, &owner_before);

    // Installed first, so the centring hook, being newer, runs before it and passes it the code.
    activation = {owner, std::nullopt};
    const HHOOK observer = SetWindowsHookExW(WH_CBT, observe_activation, nullptr, GetCurrentThreadId());
    if (observer == nullptr) {
        std::printf("FAIL %s: the observing hook could not be installed\n", test.name);
        return false;
    }
    // The same steps as the desktop's centered_native_dialog on Windows.
    std::uintptr_t hook = 0;
    if (test.hooked) {
        hook = ledvora::install_centering_hook(reinterpret_cast<std::uintptr_t>(owner), *content);
        if (hook == 0) {
            UnhookWindowsHookEx(observer);
            std::printf("FAIL %s: the centring hook could not be installed\n", test.name);
            return false;
        }
    }
    const DWORD this_thread = GetCurrentThreadId();
    Sighting sighting;
    std::thread watcher([&] { sighting = watch_dialog(this_thread, owner, test.name, hold); });
    const std::optional<std::string> dialog_failure = run_dialog(test.kind, owner);
    ledvora::remove_centering_hook(hook);
    UnhookWindowsHookEx(observer);
    watcher.join();
    pump_messages_for(std::chrono::milliseconds(100));
    RECT owner_after{};
    GetWindowRect(owner, &owner_after);

    const RECT activated = activation.rect.value_or(RECT{});
    const RECT& settled = sighting.settled;
    const POINT off_at_activation = offset_from_centre(activated, *content);
    const POINT off_settled = offset_from_centre(settled, *content);

    std::string failure;
    if (dialog_failure) {
        failure = *dialog_failure;
    } else if (!sighting.closed) {
        failure = "the dialog did not close";
    } else if (!activation.rect) {
        failure = "the dialog never became active";
    } else if (!same_rect(owner_before, owner_after)) {
        failure = "the main window moved from " + describe(owner_before) + " to " + describe(owner_after);
    } else if (test.hooked) {
        // Exact when the dialog becomes active; a dialog that grows afterwards keeps its corner,
        // so its centre may then be off by half the growth.
        if (off_at_activation.x != 0 || off_at_activation.y != 0) {
            failure = "not centred over the main window's content area when it became active";
        } else if (std::labs(off_settled.x) > half_growth(width_of(settled) - width_of(activated)) ||
                   std::labs(off_settled.y) > half_growth(height_of(settled) - height_of(activated))) {
            failure = "no longer centred over the main window's content area once settled";
        }
    } else if (std::labs(off_settled.x) < off_centre_minimum && std::labs(off_settled.y) < off_centre_minimum) {
        failure = "centred although no hook was installed, so the hooked cases prove nothing";
    }
    std::printf("%s %s: owner content %s; dialog activated at %s, off centre by (%ld,%ld); settled at %s, off "
                "centre by (%ld,%ld)%s%s\n",
                failure.empty() ? "ok  " : "FAIL", test.name, describe(*content).c_str(), describe(activated).c_str(),
                off_at_activation.x, off_at_activation.y, describe(settled).c_str(), off_settled.x, off_settled.y,
                failure.empty() ? "" : ": ", failure.c_str());
    std::fflush(stdout);
    return failure.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    std::chrono::milliseconds hold{0};
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) {
        hold = std::chrono::milliseconds(std::atoi(argv[2]));
    } else if (argc != 1) {
        std::printf("usage: %s [--hold MILLISECONDS]\n", argv[0]);
        return 2;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
        std::printf("FAIL: COM could not be initialised\n");
        return 1;
    }
    const HWND owner = create_owner_window(GetModuleHandleW(nullptr));
    if (owner == nullptr) {
        std::printf("FAIL: the main window could not be created\n");
        return 1;
    }
    const Case cases[] = {
        {"message box, hooked", DialogKind::message_box, true},
        {"file open dialog, hooked", DialogKind::file_open, true},
        {"classic file open dialog, hooked", DialogKind::classic_file_open, true},
        {"message box, no hook", DialogKind::message_box, false},
        {"file open dialog, no hook", DialogKind::file_open, false},
        {"classic file open dialog, no hook", DialogKind::classic_file_open, false},
    };
    int failures = 0;
    for (const Case& test : cases) {
        if (!run_case(test, owner, hold)) ++failures;
    }
    DestroyWindow(owner);
    CoUninitialize();
    return failures == 0 ? 0 : 1;
}

// Plain Win32: no Qt here, so that the hook can be built and exercised on its own.
#include "desktop/placement/centering_hook.hpp"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace ledvora {

namespace {

// One call of the centring: its own hook, the owner's top-level window and the owner rectangle,
// taken before the dialog opened.
struct HookCall {
    HHOOK hook = nullptr;
    HWND owner_window = nullptr;
    ScreenRect owner;
};

// Calls can nest (a dialog opened while another one runs). The newest hook is called first and
// passes the code on to the older ones through CallNextHookEx, so the depth of that chain tells
// which call a running procedure belongs to.
thread_local std::vector<HookCall> calls;
thread_local std::size_t chain_depth = 0;

LRESULT CALLBACK hook_procedure(int code, WPARAM window, LPARAM parameter)
{
    return static_cast<LRESULT>(
        on_activate(code, static_cast<std::uintptr_t>(window), static_cast<std::intptr_t>(parameter)));
}

}  // namespace

std::optional<ScreenRect> native_content_rect(std::uintptr_t window)
{
    const HWND handle = reinterpret_cast<HWND>(window);
    RECT client{};
    POINT origin{0, 0};
    if (!GetClientRect(handle, &client) || !ClientToScreen(handle, &origin)) return std::nullopt;
    return ScreenRect{origin.x, origin.y, client.right - client.left, client.bottom - client.top};
}

std::uintptr_t install_centering_hook(std::uintptr_t owner_window, const ScreenRect& owner)
{
    calls.push_back({nullptr, GetAncestor(reinterpret_cast<HWND>(owner_window), GA_ROOT), owner});
    const HHOOK hook = SetWindowsHookExW(WH_CBT, hook_procedure, nullptr, GetCurrentThreadId());
    if (hook == nullptr) {
        calls.pop_back();
        return 0;
    }
    calls.back().hook = hook;
    return reinterpret_cast<std::uintptr_t>(hook);
}

void remove_centering_hook(std::uintptr_t hook)
{
    if (hook == 0) return;
    const HHOOK handle = reinterpret_cast<HHOOK>(hook);
    UnhookWindowsHookEx(handle);
    calls.erase(std::remove_if(calls.begin(), calls.end(), [&](const HookCall& call) { return call.hook == handle; }),
                calls.end());
}

std::intptr_t on_activate(int code, std::uintptr_t window, std::intptr_t parameter)
{
    HHOOK own = nullptr;
    if (chain_depth < calls.size()) {
        const HookCall& call = calls[calls.size() - 1 - chain_depth];
        own = call.hook;
        const HWND activated = reinterpret_cast<HWND>(window);
        // The owner becomes active again while the dialog closes, before the hook is removed;
        // it stays where it is.
        if (code == HCBT_ACTIVATE && activated != call.owner_window) {
            RECT rect{};
            if (GetWindowRect(activated, &rect)) {
                const ScreenPoint to = centered_position(call.owner, rect.right - rect.left, rect.bottom - rect.top);
                SetWindowPos(activated, nullptr, static_cast<int>(to.x), static_cast<int>(to.y), 0, 0, MOVE_ONLY_FLAGS);
            }
        }
    }
    ++chain_depth;
    const LRESULT result = CallNextHookEx(own, code, static_cast<WPARAM>(window), static_cast<LPARAM>(parameter));
    --chain_depth;
    return static_cast<std::intptr_t>(result);
}

}  // namespace ledvora

#pragma once
// Windows only: the hook that keeps a native dialog centred over its owner while it runs.
// The implementation is plain Win32 code without Qt, in win32_centering_hook.cpp.
#include "desktop/placement/centered_position.hpp"

#include <cstdint>
#include <optional>

namespace ledvora {

// The screen rectangle of a window's content area in the platform's own pixels (which differ
// from the toolkit's when the display is scaled), or nothing when it cannot be read.
std::optional<ScreenRect> native_content_rect(std::uintptr_t window);

// Installs a computer-based-training hook for the current thread that moves every window of
// the thread becoming active over `owner`, except the owner's own top-level window
// `owner_window`. Returns the hook handle, or 0 when installing failed.
std::uintptr_t install_centering_hook(std::uintptr_t owner_window, const ScreenRect& owner);

// Removes a hook that install_centering_hook returned; 0 is ignored.
void remove_centering_hook(std::uintptr_t hook);

// The hook procedure: code, WPARAM and LPARAM in, LRESULT out.
std::intptr_t on_activate(int code, std::uintptr_t window, std::intptr_t parameter);

}  // namespace ledvora

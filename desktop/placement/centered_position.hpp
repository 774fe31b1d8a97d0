#pragma once
// Where a window goes to lie centred over another: plain arithmetic, shared by the Windows hook
// that moves native dialogs and by center_window, and tested on every platform.
#include <cstdint>

namespace ledvora {

// A rectangle on the screen: its top-left corner and its size, in pixels.
struct ScreenRect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

struct ScreenPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Half of a value, rounded toward negative infinity: -101 gives -51, not -50.
std::int64_t floor_half(std::int64_t value);

// The top-left corner that centres a window of the given size over `owner`.
ScreenPoint centered_position(const ScreenRect& owner, std::int64_t width, std::int64_t height);

// Where a window of the given outer size goes so that it lies wholly within `area` (the screen's
// available area), moved as little as possible from `at`; a window larger than the area keeps
// its top-left corner, and so its title bar, inside it.
ScreenPoint kept_within(ScreenPoint at, std::int64_t width, std::int64_t height, const ScreenRect& area);

// The flags that move a window without resizing, re-ordering or activating it:
// SWP_NOSIZE (1) + SWP_NOZORDER (4) + SWP_NOACTIVATE (16).
inline constexpr unsigned MOVE_ONLY_FLAGS = 21;

}  // namespace ledvora

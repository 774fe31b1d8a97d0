#pragma once
// A window fitted to the screen's available area: plain arithmetic, as the rest of the
// placement, so that every scale and screen size can be tried without one.
#include "desktop/placement/centered_position.hpp"

#include <cstdint>

namespace ledvora {

// The widths of a window's frame around its content area, in pixels.
struct FrameMargins {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
};

// A frame as title bars and borders commonly are, counted for a window whose frame is not known
// yet (not shown, or not yet decorated by the window manager); a little more than too little.
inline constexpr FrameMargins ASSUMED_FRAME{8, 32, 8, 8};

// Where a window with content area `content` and frame `frame` lies wholly within `area`: no
// larger than the area (content shrunk as needed, never below 1 pixel), and moved as little
// as possible. Returns the content area's new rectangle.
ScreenRect fitted_content(const ScreenRect& content, const FrameMargins& frame, const ScreenRect& area);

// The content area of a window of `width` × `height` centred on `area` and fitted to it.
ScreenRect centred_in(std::int64_t width, std::int64_t height, const FrameMargins& frame, const ScreenRect& area);

}  // namespace ledvora

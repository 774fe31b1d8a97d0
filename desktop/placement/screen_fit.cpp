/*
 * Fits a window to an area by working on its outer rectangle: the frame is added to the content,
 * the whole is clamped, and the frame is taken off again.
 */
#include "desktop/placement/screen_fit.hpp"

#include <algorithm>

namespace ledvora {

ScreenRect fitted_content(const ScreenRect& content, const FrameMargins& frame, const ScreenRect& area)
{
    const std::int64_t frame_width = frame.left + frame.right;
    const std::int64_t frame_height = frame.top + frame.bottom;
    // With side margins of 8 and 8, content 1000 wide in an area of 800 becomes 784. The lower
    // bound is applied last, since an area narrower than the frame would give a negative width.
    const std::int64_t width = std::max<std::int64_t>(1, std::min(content.width, area.width - frame_width));
    const std::int64_t height = std::max<std::int64_t>(1, std::min(content.height, area.height - frame_height));
    const ScreenPoint outer = kept_within({content.x - frame.left, content.y - frame.top}, width + frame_width,
                                          height + frame_height, area);
    return {outer.x + frame.left, outer.y + frame.top, width, height};
}

ScreenRect centred_in(std::int64_t width, std::int64_t height, const FrameMargins& frame, const ScreenRect& area)
{
    const std::int64_t outer_width = width + frame.left + frame.right;
    const std::int64_t outer_height = height + frame.top + frame.bottom;
    // The whole window is centred, not its content: 600 wide with margins of 8 in an area of 1000
    // from 0 puts the frame at 192 and the content at 200.
    const ScreenPoint corner = centered_position(area, outer_width, outer_height);
    return fitted_content({corner.x + frame.left, corner.y + frame.top, width, height}, frame, area);
}

}  // namespace ledvora

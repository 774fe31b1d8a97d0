/*
 * Computes window corners one axis at a time in 64-bit integers: centring halves the leftover
 * space, and keeping within an area clamps both ends.
 */
#include "desktop/placement/centered_position.hpp"

namespace ledvora {

std::int64_t floor_half(std::int64_t value)
{
    // Integer division truncates toward zero; an odd negative value needs one step further down.
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

ScreenPoint centered_position(const ScreenRect& owner, std::int64_t width, std::int64_t height)
{
    // A window wider than its owner starts left of it: owner x 100, width 800 and window width 901
    // give 100 - 51 = 49.
    return {owner.x + floor_half(owner.width - width), owner.y + floor_half(owner.height - height)};
}

ScreenPoint kept_within(ScreenPoint at, std::int64_t width, std::int64_t height, const ScreenRect& area)
{
    const auto keep = [](std::int64_t position, std::int64_t size, std::int64_t start, std::int64_t room) {
        // The far edge is handled first so that the near edge wins: size 1200 in a room of 1000
        // from 0 gives -200, then 0.
        if (position + size > start + room) position = start + room - size;
        return position < start ? start : position;
    };
    return {keep(at.x, width, area.x, area.width), keep(at.y, height, area.y, area.height)};
}

}  // namespace ledvora

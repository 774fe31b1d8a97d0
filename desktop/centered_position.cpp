#include "desktop/centered_position.hpp"

namespace ledvora {

std::int64_t floor_half(std::int64_t value)
{
    // Integer division truncates toward zero; an odd negative value needs one step further down.
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

ScreenPoint centered_position(const ScreenRect& owner, std::int64_t width, std::int64_t height)
{
    return {owner.x + floor_half(owner.width - width), owner.y + floor_half(owner.height - height)};
}

}  // namespace ledvora

#include "desktop/toolbar_flow.hpp"

#include <algorithm>

namespace ledvora {

std::vector<GridCell> toolbar_flow(const std::vector<int>& natural_widths, int width)
{
    std::vector<GridCell> cells;
    cells.reserve(natural_widths.size());
    int row = 0;
    int column = 0;
    int used = 0;
    for (const int natural : natural_widths) {
        const int needed = natural + 2 * BUTTON_PAD_X;
        if (column > 0 && used + needed > width) {
            ++row;
            column = 0;
            used = 0;
        }
        cells.push_back({row, column});
        used += needed;
        ++column;
    }
    return cells;
}

std::optional<int> toolbar_layout_width(std::optional<int> event_width, int window_width,
                                        std::optional<int> laid_out_width)
{
    const int width = event_width ? *event_width : std::max(window_width - 16, 1);
    if (laid_out_width && *laid_out_width == width) return std::nullopt;
    return width;
}

}  // namespace ledvora

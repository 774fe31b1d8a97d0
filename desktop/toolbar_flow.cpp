#include "desktop/toolbar_flow.hpp"

#include <algorithm>

namespace ledvora {

namespace {

// One pass of the flow, each button counted at least as wide as its column's `least` width.
std::vector<GridCell> flow_pass(const std::vector<int>& natural_widths, int width, const std::vector<int>& least)
{
    std::vector<GridCell> cells;
    cells.reserve(natural_widths.size());
    int row = 0;
    int column = 0;
    int used = 0;
    for (const int natural : natural_widths) {
        const auto counted = [&](int at) {
            const auto c = static_cast<std::size_t>(at);
            return std::max(natural, c < least.size() ? least[c] : 0) + 2 * BUTTON_PAD_X;
        };
        if (column > 0 && used + counted(column) > width) {
            ++row;
            column = 0;
            used = 0;
        }
        cells.push_back({row, column});
        used += counted(column);
        ++column;
    }
    return cells;
}

}  // namespace

std::vector<GridCell> toolbar_flow(const std::vector<int>& natural_widths, int width)
{
    // The first pass counts each button alone. A later row may widen a column that an earlier
    // row counted narrower, so the flow runs again with the columns' widths until they stop
    // growing; they only grow, and never past the widest button, so this ends.
    std::vector<int> least;
    for (;;) {
        std::vector<GridCell> cells = flow_pass(natural_widths, width, least);
        std::vector<int> columns = least;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const auto c = static_cast<std::size_t>(cells[i].column);
            if (columns.size() <= c) columns.resize(c + 1, 0);
            columns[c] = std::max(columns[c], natural_widths[i]);
        }
        if (columns == least) return cells;
        least = std::move(columns);
    }
}

std::optional<int> toolbar_layout_width(std::optional<int> event_width, int window_width,
                                        std::optional<int> laid_out_width)
{
    const int width = event_width ? *event_width : std::max(window_width - 16, 1);
    if (laid_out_width && *laid_out_width == width) return std::nullopt;
    return width;
}

}  // namespace ledvora

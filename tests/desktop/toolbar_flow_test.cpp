#include "desktop/toolbar_flow.hpp"

#include <gtest/gtest.h>

namespace ledvora {
namespace {

using Cells = std::vector<GridCell>;

TEST(ToolbarFlow, ButtonsWrapWhenTheyNoLongerFit)
{
    // Natural widths; each button needs 8 more.
    const std::vector<int> widths = {92, 192, 112, 92, 172, 92, 72};  // needs 100 200 120 100 180 100 80
    struct Case {
        int width;
        Cells cells;
    };
    const Case cases[] = {
        {2000, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}},
        {880, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}},  // exactly full: stays
        {879, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 0}}},
        {420, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}},
        // Alone, the buttons would pair up (100+200, 120+100, 180+100, 80); but a grid column is
        // as wide as its widest button, 180 and 200, so no pair fits in 300.
        {300, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}},
        {380, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}}},
        {150, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}},
        {1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}},  // each alone, wider than the toolbar
    };
    for (const Case& c : cases) EXPECT_EQ(toolbar_flow(widths, c.width), c.cells) << c.width;
}

TEST(ToolbarFlow, ALayoutIsAskedForOnlyWhenTheWidthChanges)
{
    struct Case {
        std::optional<int> event_width;
        int window_width;
        std::optional<int> laid_out;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {std::nullopt, 1250, std::nullopt, 1234},  // the first layout: the window less 8 on each side
        {std::nullopt, 10, std::nullopt, 1},       // never below 1
        {std::nullopt, 1250, 1234, std::nullopt},
        {900, 1250, 1234, 900},
        {1234, 1250, 1234, std::nullopt},  // a height change keeps the width: no new layout
        {0, 1250, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toolbar_layout_width(c.event_width, c.window_width, c.laid_out), c.expected)
            << c.event_width.value_or(-1) << " " << c.window_width;
    }
}

}  // namespace
}  // namespace ledvora

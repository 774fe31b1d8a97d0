#pragma once
// The toolbar's flow layout as arithmetic: which grid cell each button takes at a given width.
#include <optional>
#include <vector>

namespace ledvora {

// Room around each button: 4 pixels left and right, 3 above and below.
inline constexpr int BUTTON_PAD_X = 4;
inline constexpr int BUTTON_PAD_Y = 3;

struct GridCell {
    int row = 0;
    int column = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// Buttons in order, each taking its natural width plus its padding; a button that does not fit
// after others starts a new row. The first button of a row always stays, even when it alone is
// wider than `width`; a row that fills `width` exactly keeps its last button. Cells of one grid
// column share the width of its widest button, and a button counts as wide as its column, so
// that no row of the grid runs past `width` (unless its first button alone does).
std::vector<GridCell> toolbar_flow(const std::vector<int>& natural_widths, int width);

// The width to lay the toolbar out for: the width a resize reports, or else the window's width
// less the toolbar's outer spacing, at least 1. Nothing when the toolbar is already laid out
// for that width.
std::optional<int> toolbar_layout_width(std::optional<int> event_width, int window_width,
                                        std::optional<int> laid_out_width);

}  // namespace ledvora

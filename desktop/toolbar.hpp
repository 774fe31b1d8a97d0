#pragma once
// The toolbar: a frame across the window's width whose buttons wrap into rows (toolbar_flow)
// instead of being cut off. It lays itself out on every change of its width, and once when the
// event loop is first idle.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QBoxLayout;
class QFrame;
class QPushButton;
class QWidget;

namespace ledvora {

struct ToolbarButton {
    std::string_view label;
    std::string_view access_key;  // the letter of the label that, with Alt, presses it
};

struct Toolbar {
    QWidget* window = nullptr;
    QFrame* frame = nullptr;
    // Holds the buttons' grid inside the frame; it is never narrower than the grid needs, so a
    // row that the shared column widths make too long runs past the frame's edge instead of
    // squeezing its buttons.
    QWidget* grid = nullptr;
    std::vector<QPushButton*> buttons;  // in toolbar order, hidden until the first layout
    std::optional<int> laid_out_width;  // the width the buttons were last laid out for
};

// The label with `key` marked as the access key (an ampersand before its first occurrence).
std::string with_access_key(std::string_view label, std::string_view key);

// Builds the frame with its buttons at the top of `root`, in `toolbar` (which must stay where it
// is: the layout's callbacks hold it).
void build_toolbar(Toolbar& toolbar, QWidget* window, QBoxLayout* root, const std::vector<ToolbarButton>& buttons);

// Lays the buttons out for a new width; without one, for the window's width.
void layout_toolbar(Toolbar& toolbar, std::optional<int> width = std::nullopt);

void enable_toolbar(Toolbar& toolbar, bool enabled);

}  // namespace ledvora

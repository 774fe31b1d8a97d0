#pragma once
// One action of the toolbar: its label, the letter that with Alt presses it, a shortcut of its
// own, what it does, and the keys that stand for its letter under another keyboard layout.
#include <span>
#include <string_view>

namespace ledvora {

struct MainWindow;

struct ToolbarAction {
    std::string_view label;
    // Latin letters where the label has a Latin word, so that they work whatever the keyboard's
    // script.
    std::string_view access_key;
    std::string_view shortcut;  // a key in Qt's portable text ("F1"), or none
    void (*run)(MainWindow& main);
    // For a Cyrillic access key: the Latin key on which the Serbian layout has that letter,
    // with Alt ("Alt+U" for "У"), which presses the button as well while a Latin layout is on.
    std::span<const std::string_view> other_layout_keys = {};
};

}  // namespace ledvora

#pragma once
// One action of the toolbar: its label, the letter that with Alt presses it, a shortcut of its
// own and what it does. A Cyrillic letter also answers to the Latin key of its place.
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
};

}  // namespace ledvora

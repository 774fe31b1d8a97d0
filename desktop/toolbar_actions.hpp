#pragma once
// The program's toolbar, one entry per action in toolbar order, and the main window built with
// it. Adding an action is adding an entry (and its help text).
#include "desktop/main_window.hpp"
#include "desktop/toolbar_action.hpp"

#include <memory>
#include <span>

namespace ledvora {

std::span<const ToolbarAction> toolbar_actions();

// The main window with the program's toolbar, not yet shown.
std::unique_ptr<MainWindow> build_main_window(NativeDialogs dialogs, DesktopOperations operations);

}  // namespace ledvora

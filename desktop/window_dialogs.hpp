#pragma once
// The main window's own dialogs: the print options before a PDF, the help and About windows,
// and the settings file that says whether the About window was ever shown.
#include "desktop/main_window.hpp"

namespace ledvora {

// Puts the print options dialog and the help windows behind the toolbar's actions, and the
// settings file of the application data folder behind the start's question about the About
// window.
void connect_dialogs(MainWindow& main);

}  // namespace ledvora

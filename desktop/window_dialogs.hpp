#pragma once
// The main window's own dialogs: the print options before a PDF, the help and About windows,
// and the About window that opens by itself until it has been shown once.
#include "desktop/main_window.hpp"

namespace ledvora {

inline constexpr int ABOUT_AT_START_MILLISECONDS = 250;

// Puts the print options dialog and the help windows behind the toolbar's actions.
void connect_dialogs(MainWindow& main);

// At start: unless the settings file records that the About window was shown, opens it 250 ms
// later on the window's scheduler. The call bypasses the job runner.
void open_about_at_start(MainWindow& main);

}  // namespace ledvora

#pragma once
// The main window's layout kept from one start to the next: its place, size and maximised state
// and every column's width, in the settings file. Restored within the screen's available area,
// whatever screen or scale the window was left on.
namespace ledvora {

struct MainWindow;

// Before the window is shown: the kept size and place (else the default size centred on the
// screen), fitted to the screen's available area, and the kept column widths. True when the
// window was left maximised; it is then to be shown so.
bool restore_window_layout(MainWindow& main);

// Once the window is shown and its frame is known: moved and shrunk, where it must be, so that
// frame and title bar lie within the available area. A maximised window is left to the system.
void fit_shown_window(MainWindow& main);

// Writes the layout as it is now into the settings file; a file that cannot be written costs
// the next start its layout, nothing more.
void keep_window_layout(const MainWindow& main);

}  // namespace ledvora

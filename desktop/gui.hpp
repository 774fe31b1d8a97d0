#pragma once
// The desktop: builds the main window and runs the event loop until the window is closed.

namespace ledvora {

struct MainWindow;

// Returns the program's exit status.
int gui();

// Shows the window as it was left (within the screen) and runs the event loop until the window
// is closed, keeping its layout then. Closing it while a job's thread still runs ends the
// program at once, without waiting for the job; otherwise the status is returned.
int run_main_window(MainWindow& main);

}  // namespace ledvora

#include "desktop/gui.hpp"

#include "base/interrupt_cleanup.hpp"
#include "desktop/desktop_operations.hpp"
#include "desktop/common/event_watcher.hpp"
#include "desktop/graphical_session.hpp"
#include "desktop/jobs/freed_memory.hpp"
#include "desktop/main_window.hpp"
#include "desktop/placement/native_dialogs.hpp"
#include "desktop/program_icon.hpp"
#include "desktop/serbian_translation.hpp"
#include "desktop/window_dialogs.hpp"
#include "desktop/window_layout.hpp"
#include "desktop/toolbar_actions.hpp"

#include <QApplication>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace ledvora {

namespace {

// How long the program, closed during a job, waits for the job it asked to stop: a job stops at
// its next progress report, which comes many times a second. One that does not report (a read
// from a network share that hangs) is not waited for longer.
constexpr auto STOP_WAIT = std::chrono::seconds(2);

// A job's thread still runs inside the core. It is asked to stop, and whatever it was writing
// goes with it (its pending database and journal, an export's temporary file); what a thread
// that does not end in time leaves is removed as an interrupt removes it. Tearing the program's
// state down under the thread could crash it, so the program ends here. (_Exit rather than
// quick_exit, which MinGW's C library lacks; nothing registers quick-exit handlers.)
[[noreturn]] void end_under_running_job(JobRunner& jobs, int status)
{
    if (jobs.progress) jobs.progress->stop_asked = true;
    const auto until = std::chrono::steady_clock::now() + STOP_WAIT;
    while (jobs.running_threads->load() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    remove_registered_temporaries();
    std::fflush(nullptr);
    std::_Exit(status);
}

// Long enough for a window manager to have framed the window, short enough not to be seen.
constexpr int FIT_DELAY_MILLISECONDS = 100;

}  // namespace

int run_main_window(MainWindow& main)
{
    // Closing the main window ends the program, also while other windows of it are open; the
    // window's layout is kept for the next start.
    new EventWatcher(main.window.get(), QEvent::Close, [&main](QEvent*) {
        keep_window_layout(main);
        QCoreApplication::quit();
    });
    if (restore_window_layout(main)) {
        main.window->showMaximized();
    } else {
        main.window->show();
    }
    // The frame the window manager gives it is known once the window is on the screen.
    QTimer::singleShot(FIT_DELAY_MILLISECONDS, main.window.get(), [&main] { fit_shown_window(main); });
    if (!main.about_was_shown()) {
        // Not a toolbar action: no busy test applies, but a failure is still shown.
        QTimer::singleShot(ABOUT_DELAY_MILLISECONDS, main.window.get(), [&main] {
            try {
                main.show_help(HelpKind::About);
            } catch (...) {
                fail(main.jobs, std::current_exception());
            }
        });
    }
    const int status = QApplication::exec();
    if (main.jobs.running_threads->load() > 0) end_under_running_job(main.jobs, status);
    return status;
}

int gui()
{
    require_graphical_session(process_environment);
    map_large_blocks_apart();
    int argc = 1;
    char name[] = "ledvora";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QApplication::setWindowIcon(program_icon());
    const std::unique_ptr<QTranslator> translation = install_serbian_translation();
    const std::unique_ptr<MainWindow> main = build_main_window(native_dialogs(), desktop_operations());
    connect_dialogs(*main);
    return run_main_window(*main);
}

}  // namespace ledvora

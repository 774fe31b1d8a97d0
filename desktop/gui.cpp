#include "desktop/gui.hpp"

#include "desktop/desktop_operations.hpp"
#include "desktop/common/event_watcher.hpp"
#include "desktop/graphical_session.hpp"
#include "desktop/jobs/freed_memory.hpp"
#include "desktop/main_window.hpp"
#include "desktop/placement/native_dialogs.hpp"
#include "desktop/program_icon.hpp"
#include "desktop/serbian_translation.hpp"
#include "desktop/window_dialogs.hpp"
#include "desktop/toolbar_actions.hpp"

#include <QApplication>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace ledvora {

int run_main_window(MainWindow& main)
{
    // Closing the main window ends the program, also while other windows of it are open.
    new EventWatcher(main.window.get(), QEvent::Close, [](QEvent*) { QCoreApplication::quit(); });
    main.window->show();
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
    if (main.jobs.running_threads->load() > 0) {
        // A job's thread still runs inside the core. Tearing the program's state down under it
        // could crash it; a load writes only its pending file until the final rename, so ending
        // here loses nothing the librarian has. (_Exit rather than quick_exit, which MinGW's C
        // library lacks; nothing registers quick-exit handlers.)
        std::fflush(nullptr);
        std::_Exit(status);
    }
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

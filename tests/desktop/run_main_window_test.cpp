#include "desktop/gui.hpp"
#include "desktop_test_support.hpp"
#include "desktop/main_window.hpp"
#include "desktop/toolbar_actions.hpp"
#include "test_support.hpp"

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace ledvora::test {
namespace {

// The real operations, with the application data folder (where the closing window keeps its
// layout) in a folder of the test's own.
DesktopOperations operations_in(const TempDir& data)
{
    DesktopOperations operations = desktop_operations();
    operations.app_data_dir = [folder = data / "Ledvora"] { return folder; };
    return operations;
}

TEST(RunMainWindow, OpensTheAboutWindowByItselfOnlyWhenItWasNeverShown)
{
    const TempDir data;
    for (const bool shown_before : {false, true}) {
        ScriptedDialogs dialogs;
        const std::unique_ptr<MainWindow> main = build_main_window(dialogs.dialogs(), operations_in(data));
        MainWindow& m = *main;
        std::vector<HelpKind> opened;
        m.about_was_shown = [shown_before] { return shown_before; };
        m.show_help = [&](HelpKind kind) { opened.push_back(kind); };
        // Later than the About window's own timer; timers fire in the order they fall due.
        QTimer::singleShot(ABOUT_DELAY_MILLISECONDS + 100, m.window.get(), [&m] { m.window->close(); });
        EXPECT_EQ(run_main_window(m), 0);
        EXPECT_EQ(opened, shown_before ? std::vector<HelpKind>{} : std::vector<HelpKind>{HelpKind::About})
            << shown_before;
        EXPECT_FALSE(m.jobs.busy);
    }
}

TEST(RunMainWindow, AFailingAboutWindowIsReportedInTheErrorBox)
{
    const TempDir data;
    ScriptedDialogs dialogs;
    const std::unique_ptr<MainWindow> main = build_main_window(dialogs.dialogs(), operations_in(data));
    MainWindow& m = *main;
    m.about_was_shown = [] { return false; };
    m.show_help = [&](HelpKind) {
        m.window->close();
        throw std::runtime_error("the help text is missing");
    };
    run_main_window(m);
    ASSERT_EQ(dialogs.error.calls.size(), 1u);
    EXPECT_EQ(dialogs.error.calls[0].message, "Посао није завршен: the help text is missing.");
}

}  // namespace
}  // namespace ledvora::test

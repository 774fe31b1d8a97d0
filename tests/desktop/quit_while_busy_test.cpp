// Closing the window while a job runs ends the program at once. The window runs in a child
// process (this test program again, running only the disabled child test), so that the parent
// sees how the process ends.
#include "desktop/gui.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/settings/app_data_folder.hpp"
#include "main_window_fixture.hpp"
#include "desktop/toolbar_actions.hpp"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace ledvora::test {
namespace {

constexpr const char* CHILD_FOLDER = "LEDVORA_QUIT_TEST_FOLDER";

TEST(QuitWhileBusy, ClosingTheWindowDuringALoadEndsTheProgramWithoutWaitingOrCrashing)
{
    TempDir dir;
    std::filesystem::copy_file(source_dir() / "examples" / "example.iso", dir / "katalog.iso");
    qputenv(CHILD_FOLDER, QByteArray::fromStdString(path_text(dir.path())));
    const ProcessResult child = run_program(utf8_path(utf8_text(QCoreApplication::applicationFilePath())),
                                            {"--gtest_filter=QuitWhileBusyChild.*", "--gtest_also_run_disabled_tests"});
    qunsetenv(CHILD_FOLDER);
    EXPECT_EQ(child.status, 0) << child.out << child.err;
    EXPECT_NE(child.out.find("closing while busy"), std::string::npos) << child.out << child.err;
    EXPECT_EQ(child.out.find("returned from the event loop"), std::string::npos) << "the program must end at once";
    // Nothing was renamed into place: the only file the load wrote is its pending file, named
    // after the working database it was to replace (beside the settings the closing keeps).
    const std::string target = working_database_name(std::filesystem::canonical(dir / "katalog.iso"));
    for (const auto& entry : std::filesystem::directory_iterator(dir / "Ledvora")) {
        const std::string name = path_text(entry.path().filename());
        if (name == "ui_settings.json") continue;
        EXPECT_TRUE(name.starts_with(target + ".~") && name.ends_with(".sqlite")) << name;
    }
}

// Runs only in the child.
TEST(QuitWhileBusyChild, DISABLED_ClosesTheWindowWhileAJobRuns)
{
    const char* folder = std::getenv(CHILD_FOLDER);
    ASSERT_NE(folder, nullptr);
    const std::filesystem::path dir = utf8_path(folder);
    ScriptedDialogs dialogs;
    dialogs.open_file.answers = {path_text(dir / "katalog.iso")};
    DesktopOperations operations = desktop_operations();
    operations.app_data_dir = [dir] { return dir / "Ledvora"; };
    // The import never ends while the program lives.
    operations.import_iso = [](const std::filesystem::path&, const std::filesystem::path&,
                               const ProgressCallback&) -> std::int64_t {
        for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    const std::unique_ptr<MainWindow> main = build_main_window(dialogs.dialogs(), operations);
    MainWindow& m = *main;
    QTimer::singleShot(0, m.window.get(), [&m] {
        m.toolbar.buttons[0]->click();
        QTimer::singleShot(200, m.window.get(), [&m] {
            std::printf("%s\n", m.jobs.busy ? "closing while busy" : "the job was not running");
            std::fflush(stdout);
            m.window->close();
        });
    });
    run_main_window(m);
    std::printf("returned from the event loop\n");
}

}  // namespace
}  // namespace ledvora::test

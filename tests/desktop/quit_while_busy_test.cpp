// Closing the window while a job runs ends the program at once, and an interrupt or a logout
// (SIGTERM) ends it too; either way nothing the job was writing is left behind. The window runs
// in a child process (this test program again, running only the disabled child test), so that
// the parent sees how the process ends and what it leaves.
#include "base/interrupt_cleanup.hpp"
#include "base/replacing_file.hpp"
#include "db/catalogue_metadata.hpp"
#include "db/working_database.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/gui.hpp"
#include "desktop/toolbar_actions.hpp"
#include "main_window_fixture.hpp"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace ledvora::test {
namespace {

constexpr const char* CHILD_FOLDER = "LEDVORA_QUIT_TEST_FOLDER";
constexpr const char* CHILD_JOB = "LEDVORA_QUIT_TEST_JOB";
constexpr const char* CHILD_ENDING = "LEDVORA_QUIT_TEST_ENDING";

// The names in `folder`, and in its data folder, that a job could have left.
std::vector<std::string> left_in(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const std::filesystem::path& place : {folder, folder / "Ledvora"}) {
        if (!std::filesystem::is_directory(place)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(place)) {
            const std::string name = path_text(entry.path().filename());
            if (name.find(".~") != std::string::npos || name.ends_with("-journal")) names.push_back(name);
        }
    }
    return names;
}

struct Ending {
    std::string job;     // load, slow-load, hung-load, slow-excel, hung-excel, slow-pdf
    std::string ending;  // close, terminate
};

TEST(QuitWhileBusy, EndingTheProgramDuringAJobLeavesNothingOfWhatTheJobWasWriting)
{
    std::vector<Ending> endings = {
        {"slow-load", "close"},  {"hung-load", "close"}, {"slow-excel", "close"},
        {"hung-excel", "close"}, {"slow-pdf", "close"},
    };
    if (interrupt_unavailable().empty()) {
        endings.push_back({"hung-load", "terminate"});
        endings.push_back({"slow-excel", "terminate"});
    }
    const std::filesystem::path self = utf8_path(utf8_text(QCoreApplication::applicationFilePath()));
    for (const Ending& e : endings) {
        const std::string what = e.job + " ended by " + e.ending;
        TempDir dir;
        std::filesystem::copy_file(source_dir() / "examples" / "example.iso", dir / "katalog.iso");
        qputenv(CHILD_FOLDER, QByteArray::fromStdString(path_text(dir.path())));
        qputenv(CHILD_JOB, QByteArray::fromStdString(e.job));
        qputenv(CHILD_ENDING, QByteArray::fromStdString(e.ending));
        const std::vector<std::string> child_arguments = {"--gtest_filter=QuitWhileBusyChild.*",
                                                          "--gtest_also_run_disabled_tests"};
        if (e.ending == "terminate") {
            RunningProgram child(self, child_arguments);
            // The child says when its job is under way.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!std::filesystem::exists(dir / "busy") && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            ASSERT_TRUE(std::filesystem::exists(dir / "busy")) << what;
            const ProgramEnd end = child.terminate();
            EXPECT_TRUE(end.killed) << what << ": the program ends as the signal ends it";
        } else {
            const ProcessResult child = run_program(self, child_arguments);
            EXPECT_EQ(child.status, 0) << what << child.out << child.err;
            EXPECT_NE(child.out.find("closing while busy"), std::string::npos) << what << child.out << child.err;
            EXPECT_EQ(child.out.find("returned from the event loop"), std::string::npos) << what;
        }
        EXPECT_EQ(left_in(dir.path()), std::vector<std::string>{}) << what;
        EXPECT_FALSE(std::filesystem::exists(dir / "izvoz.xlsx")) << what << ": an export stopped writes no file";
        EXPECT_FALSE(std::filesystem::exists(dir / "knjiga.pdf")) << what;
    }
    qunsetenv(CHILD_FOLDER);
    qunsetenv(CHILD_JOB);
    qunsetenv(CHILD_ENDING);
}

// A progress callback that takes its time at each report, so the job is still running when the
// program ends.
ProgressCallback slowly(const ProgressCallback& progress)
{
    return [progress](const ProgressReport& report) {
        progress(report);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
}

// Runs only in the child.
TEST(QuitWhileBusyChild, DISABLED_EndsWhileAJobRuns)
{
    const char* folder = std::getenv(CHILD_FOLDER);
    const char* job_text = std::getenv(CHILD_JOB);
    const char* ending_text = std::getenv(CHILD_ENDING);
    ASSERT_TRUE(folder != nullptr && job_text != nullptr && ending_text != nullptr);
    const std::filesystem::path dir = utf8_path(folder);
    const std::string job = job_text;
    const std::string ending = ending_text;
    // As the program does at its start, for an interrupt or a logout to find the job's files.
    remove_temporaries_on_interrupt();
    ScriptedDialogs dialogs;
    DesktopOperations operations = desktop_operations();
    operations.app_data_dir = [dir] { return dir / "Ledvora"; };
    // Set by the job under test as it begins: the program is ended only then. A book is preceded
    // by the check of its range, a short job of its own that may just have ended at any given
    // moment.
    auto under_way = std::make_shared<std::atomic<bool>>(false);
    operations.import_iso = [real = operations.import_iso, job,
                             under_way](const std::filesystem::path& source, const std::filesystem::path& pending,
                                        const ProgressCallback& progress) -> std::int64_t {
        *under_way = true;
        if (job == "slow-load") return real(source, pending, slowly(progress));
        // A read that hangs (a network share gone) after SQLite has begun its journal: no report
        // comes again, so no stop is heard.
        write_file(journal_of(pending), "journal");
        for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    operations.excel = [real = operations.excel, job, under_way](const std::filesystem::path& db,
                                                                 const std::filesystem::path& target,
                                                                 const ProgressCallback& progress) {
        *under_way = true;
        if (job == "slow-excel") return real(db, target, slowly(progress));
        ReplacingFile file(target);
        for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    operations.pdf = [real = operations.pdf, under_way](const std::filesystem::path& db,
                                                        const std::filesystem::path& target,
                                                        const PrintOptions& options, const ProgressCallback& progress) {
        *under_way = true;
        return real(db, target, options, slowly(progress));
    };
    const std::unique_ptr<MainWindow> main = build_main_window(dialogs.dialogs(), operations);
    MainWindow& m = *main;
    std::size_t button = 0;
    if (job.ends_with("load")) {
        dialogs.open_file.answers = {path_text(dir / "katalog.iso")};
    } else {
        // An export needs a loaded catalogue: a bigger one, so that its book takes many pages.
        const std::filesystem::path db = dir / "Ledvora" / "rad.sqlite";
        std::filesystem::create_directories(db.parent_path());
        generate_iso(dir / "veliki.iso", 3000, 5);
        import_iso(dir / "veliki.iso", db);
        m.loaded.db = db;
        m.loaded.identity = load_identity(db);
        const bool book = job.ends_with("pdf");
        button = book ? 4 : 2;
        dialogs.save_file.answers = {path_text(dir / (book ? "knjiga.pdf" : "izvoz.xlsx"))};
        m.choose_pdf_range = [] { return std::optional<PrintOptions>(PrintOptions{}); };
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, m.window.get(), [&m, &watch, dir, ending, under_way, until] {
        if (!*under_way && std::chrono::steady_clock::now() < until) return;
        watch.stop();
        const bool busy = *under_way && m.jobs.busy;
        write_file(dir / "busy", busy ? "busy" : "idle");
        if (ending != "close") return;  // the parent ends the program
        std::printf("%s\n", busy ? "closing while busy" : "the job was not running");
        std::fflush(stdout);
        m.window->close();
    });
    QTimer::singleShot(0, m.window.get(), [&m, &watch, button] {
        m.toolbar.buttons[button]->click();
        watch.start(20);
    });
    run_main_window(m);
    std::printf("returned from the event loop\n");
}

}  // namespace
}  // namespace ledvora::test

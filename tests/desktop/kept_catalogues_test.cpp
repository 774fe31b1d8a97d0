// Yesterday's catalogue at hand: the working databases a window kept, listed at the start, opened
// without their source and removed after a question; a database that another load replaced
// under the window, noticed before anything is read from it.
#include "base/failure_context.hpp"
#include "db/catalogue_metadata.hpp"
#include "db/working_database.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/kept_catalogues.hpp"
#include "desktop/load_flow.hpp"
#include "desktop/replaced_catalogue.hpp"
#include "desktop/settings/app_data_folder.hpp"
#include "desktop/toolbar_actions.hpp"
#include "main_window_fixture.hpp"

#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace ledvora::test {
namespace {

std::string status_text(MainWindow& main)
{
    return utf8_text(main.status.line->text());
}

std::vector<InventoryRow> table_lines_of(const MainWindow& main)
{
    std::vector<InventoryRow> lines;
    for (std::size_t i = 0; i < main.table.model->line_count(); ++i) lines.push_back(main.table.model->line(i));
    return lines;
}

std::vector<std::string> list_sources(MainWindow& main)
{
    std::vector<std::string> sources;
    for (int i = 0; i < main.kept.lines->topLevelItemCount(); ++i) {
        sources.push_back(utf8_text(main.kept.lines->topLevelItem(i)->text(0)));
    }
    return sources;
}

class KeptCataloguesTest : public MainWindowTest {
protected:
    // Loads a copy of the example under `name` through the ISO button; returns its database.
    std::filesystem::path load_copy(const std::string& name)
    {
        // One answer for the one open dialog that the button brings up. The data folder's name for
        // the database comes from the load, so tests use the returned path and do not build it.
        dialogs_.open_file.answers = {path_text(example("example.iso", name))};
        press(1);
        return *main().loaded.db;
    }
    // A second window over the same application data folder, as the next start of the program.
    std::unique_ptr<MainWindow> next_start(ScriptedDialogs& dialogs)
    {
        DesktopOperations operations = desktop_operations();
        operations.app_data_dir = [folder = data_dir()] { return folder; };
        // Shares the fixture's clock, so advancing it drives the jobs of both windows. The
        // window's dialog functions point into dialogs, which must be declared before the window
        // so that it outlives it.
        std::unique_ptr<MainWindow> window = build_main_window(dialogs.dialogs(), operations);
        window->jobs.scheduler = clock_.scheduler();
        return window;
    }
};

TEST(KeptDatabaseName, OnlyTheNamesALoadGivesItsDatabases)
{
    // A name is a stem that may be empty, an underscore, twelve lower-case hex digits and .sqlite
    // at the end. The name with .~1-x_0123456789ab.sqlite ends just like that, so looking at the
    // tail alone is not enough: a pending file must not be offered as a catalogue.
    const std::pair<const char*, bool> cases[] = {
        {"katalog_0123456789ab.sqlite", true},
        {"каталог са размаком_aca544d17ce4.sqlite", true},
        {"_0123456789ab.sqlite", true},
        {"katalog_0123456789AB.sqlite", false},  // the digest is written in lower case
        {"katalog_0123456789a.sqlite", false},   // eleven digits
        {"katalog-0123456789ab.sqlite", false},
        {"katalog_0123456789ab.sqlite-journal", false},
        {"katalog_0123456789ab.sqlite.~4242-0123456789abcdef.sqlite", false},  // a load's pending file
        {"katalog_0123456789ab.sqlite.~1-x_0123456789ab.sqlite", false},
        {"inventarna.sqlite", false},
        {"ui_settings.json", false},
    };
    for (const auto& [name, kept] : cases) EXPECT_EQ(is_kept_database_name(name), kept) << name;
}

TEST(KeptLine, SizesAndTimesAsTheLibrarianReadsThem)
{
    // Kilobytes are rounded up, so one byte is 1 KB and 1025 bytes are 2 KB; 1024 * 1024 - 1
    // therefore reads 1024 KB, and one byte more changes the unit. Larger units have one decimal
    // after a comma: 147000000 / 1048576 is 140.19, shown as 140,2 MB.
    const std::pair<std::uintmax_t, const char*> sizes[] = {
        {0, "0 KB"},
        {1, "1 KB"},
        {1024, "1 KB"},
        {1025, "2 KB"},
        {1024 * 1024 - 1, "1024 KB"},
        {1024 * 1024, "1,0 MB"},
        {147'000'000, "140,2 MB"},
        {1024ull * 1024 * 1024 * 3 / 2, "1,5 GB"},
    };
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(size_text(bytes), text) << bytes;
    EXPECT_EQ(local_time_text("није време"), "—");
    // The expected text is worked out from the same instant in local time, so the test holds in
    // any time zone of the machine.
    const QDateTime utc(QDate(2026, 12, 3), QTime(14, 5, 9), Qt::UTC);
    EXPECT_EQ(local_time_text("2026-12-03T14:05:09Z"),
              utf8_text(utc.toLocalTime().toString(QStringLiteral("dd.MM.yyyy. HH:mm"))));
}

TEST_F(KeptCataloguesTest, TheNextStartListsThemMostRecentFirstAndTheUnreadableAsSuch)
{
    EXPECT_EQ(main().table_area->currentWidget(), main().kept.page) << "nothing loaded: the list";
    EXPECT_EQ(utf8_text(main().kept.heading->text()), NO_KEPT_HEADING);
    const std::filesystem::path older = load_copy("stari/katalog.iso");
    const std::filesystem::path newer = load_copy("novi/каталог.iso");
    // The loads just made have nearly the same time, so both records are rewritten with times two
    // months apart to make the order certain.
    record_load(older, {path_text(dir_ / "stari" / "katalog.iso"), std::nullopt, "2020-01-02T10:00:00Z"});
    record_load(newer, {path_text(dir_ / "novi/каталог.iso"), std::nullopt, "2020-03-04T10:00:00Z"});
    // A kept database that is no database, and files that are no kept databases.
    write_file(data_dir() / "ostecen_0123456789ab.sqlite", "није SQLite");
    // Both names begin with that of a real kept database but belong to a load in progress and to
    // SQLite, and neither may become a line of its own.
    write_file(data_dir() / (path_text(newer.filename()) + ".~77-0123456789abcdef.sqlite"), "");
    write_file(data_dir() / (path_text(newer.filename()) + "-journal"), "");

    ScriptedDialogs dialogs;
    const std::unique_ptr<MainWindow> next = next_start(dialogs);
    EXPECT_EQ(next->table_area->currentWidget(), next->kept.page);
    EXPECT_EQ(utf8_text(next->kept.heading->text()), KEPT_HEADING);
    // The damaged file's time is the file's own, today: later than both loads.
    EXPECT_EQ(list_sources(*next),
              (std::vector<std::string>{"ostecen_0123456789ab.sqlite", "каталог.iso", "katalog.iso"}));
    const QTreeWidgetItem* line = next->kept.lines->topLevelItem(1);
    EXPECT_EQ(utf8_text(line->text(1)), path_text(dir_ / "novi"));
    EXPECT_EQ(utf8_text(line->text(2)), local_time_text("2020-03-04T10:00:00Z"));
    EXPECT_EQ(utf8_text(line->text(3)), "395");
    EXPECT_EQ(utf8_text(line->text(4)), size_text(std::filesystem::file_size(newer)));
    // A file that cannot be read still gets a line, so that it can be chosen and deleted; what is
    // unknown is a dash, and the reason stands in the tooltip.
    const QTreeWidgetItem* damaged = next->kept.lines->topLevelItem(0);
    EXPECT_EQ(utf8_text(damaged->text(1)), "не може да се прочита");
    EXPECT_EQ(utf8_text(damaged->text(3)), "—");
    EXPECT_NE(utf8_text(damaged->toolTip(0)).find("ostecen_0123456789ab.sqlite"), std::string::npos)
        << "why it cannot be read, naming it: " << utf8_text(damaged->toolTip(0));
    EXPECT_EQ(current_kept(next->kept), data_dir() / "ostecen_0123456789ab.sqlite") << "the first line is current";
    EXPECT_EQ(next->window->focusWidget(), next->kept.lines) << "Enter opens the first at once";
}

TEST_F(KeptCataloguesTest, EnterOpensOneAtOnceWithoutItsSourceAndTheTableFindsAndSorts)
{
    const std::filesystem::path db = load_copy("katalog.iso");
    const std::vector<InventoryRow> rows_before = table_lines();
    // With the source gone, and the import replaced below by one that throws, the catalogue can
    // come only from the kept database.
    std::filesystem::remove(dir_ / "katalog.iso");

    ScriptedDialogs dialogs;
    const std::unique_ptr<MainWindow> next = next_start(dialogs);
    next->operations.import_iso = [](const auto&, const auto&, const auto&) -> std::int64_t {
        throw std::logic_error("the source is read again");
    };
    next->window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(next->window.get()));
    next->kept.lines->setFocus();
    QTest::keyClick(next->kept.lines, Qt::Key_Return);
    run_job_to_end(next->jobs, clock_);

    // The streamed part is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(dialogs.error.calls.empty()) << dialogs.error.calls.front().message;
    EXPECT_EQ(next->loaded.db, db);
    EXPECT_EQ(next->loaded.source, dir_ / "katalog.iso") << "as the load recorded it";
    EXPECT_EQ(next->loaded.identity, load_identity(db));
    EXPECT_EQ(next->table_area->currentWidget(), next->table_page);
    EXPECT_EQ(QApplication::focusWidget(), next->table.view) << "the keyboard goes on in the table";
    std::vector<InventoryRow> shown;
    for (std::size_t i = 0; i < next->table.model->line_count(); ++i) shown.push_back(next->table.model->line(i));
    EXPECT_EQ(shown, rows_before);
    EXPECT_EQ(next->table.model->held_count(), 0u) << "all rows shown at once";
    EXPECT_TRUE(dialogs.information.calls.empty()) << "no box: the table is simply there";
    // Searching backwards from position 0 can match only at the start, which makes this a test of
    // the prefix; the rest of the line holds the time of the load and differs from run to run.
    EXPECT_EQ(status_text(*next).rfind("Приказано 395 инвентарних редова каталога „katalog.iso“, учитаног ", 0), 0u)
        << status_text(*next);
    EXPECT_EQ(utf8_text(next->status.catalogue->text()), "Каталог: katalog.iso");
    ASSERT_NE(next->table.model->sort_ranks(0), nullptr) << "the sort ranks are there, as after a load";

    next->find.field->setText(qt_text("ćosić"));
    EXPECT_EQ(next->table.model->rowCount(), 34);
    sort_column(next->table, "naslov", next->jobs.busy);
    EXPECT_EQ(next->table.sort_state, (SortState{"naslov", false}));
}

// The first rows come while the read of all of them is held back; then it ends as asked.
TEST_F(KeptCataloguesTest, TheFirstRowsAreThereWhileAllAreReadAndStayOrGoWithThatRead)
{
    const std::filesystem::path db = load_copy("katalog.iso");
    const std::vector<InventoryRow> rows_before = table_lines();
    // The example must be longer than the first batch, or the partial table could not be told from
    // the whole one.
    ASSERT_GT(rows_before.size(), KEPT_FIRST_ROWS);
    for (const bool read_fails : {false, true}) {
        ScriptedDialogs dialogs;
        const std::unique_ptr<MainWindow> next = next_start(dialogs);
        // A new promise for each round, as one can be set only once. It is declared after the
        // window and so destroyed first, which ends the wait of a held read if a check leaves the
        // test early.
        std::promise<void> release;
        // Wraps the full read only. The capture copies the real operation before the assignment
        // replaces it, and the shared future keeps the lambda copyable, which std::function
        // requires.
        next->operations.rows = [real = next->operations.rows, released = release.get_future().share(),
                                 read_fails](const std::filesystem::path& file) {
            released.wait();
            if (read_fails) throw FailedStep("прочитати радну базу", path_text(file));
            return real(file);
        };
        next->window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(next->window.get()));
        next->kept.lines->setFocus();
        QTest::keyClick(next->kept.lines, Qt::Key_Return);
        // Real time limits this loop because the first rows come from another thread at its own
        // pace. run_job_to_end cannot be used yet: it waits for the job's thread, which is held
        // until release is set.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (next->table.model->line_count() == 0 && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            clock_.advance(POLL_MILLISECONDS);
        }
        ASSERT_EQ(next->table.model->line_count(), KEPT_FIRST_ROWS) << read_fails;
        EXPECT_TRUE(next->jobs.busy) << "the rest are still read";
        EXPECT_EQ(next->table_area->currentWidget(), next->table_page);
        EXPECT_EQ(next->loaded.db, db);
        for (std::size_t i = 0; i < KEPT_FIRST_ROWS; ++i) ASSERT_EQ(next->table.model->line(i), rows_before[i]) << i;
        // A place chosen in the partial table, to show that adding the remaining rows does not
        // reset the model.
        const QModelIndex current = next->table.model->index(12, 2);
        next->table.view->setCurrentIndex(current);

        // From here the outcome depends on read_fails: either the rest is added under the first
        // rows, or the rows already shown are taken away again and the window returns to the list.
        release.set_value();
        run_job_to_end(next->jobs, clock_);
        if (read_fails) {
            ASSERT_EQ(dialogs.error.calls.size(), 1u);
            EXPECT_NE(dialogs.error.calls.front().message.find(path_text(db)), std::string::npos)
                << dialogs.error.calls.front().message;
            EXPECT_EQ(next->table.model->line_count(), 0u) << "no table that looks whole";
            EXPECT_FALSE(next->loaded.db);
            EXPECT_EQ(next->table_area->currentWidget(), next->kept.page) << "the list again, as at the start";
            continue;
        }
        EXPECT_TRUE(dialogs.error.calls.empty()) << dialogs.error.calls.front().message;
        EXPECT_EQ(table_lines_of(*next), rows_before);
        EXPECT_EQ(next->table.view->currentIndex(), current) << "the librarian's place is kept";
        EXPECT_NE(next->table.model->sort_ranks(0), nullptr);
    }
}

TEST_F(KeptCataloguesTest, DeleteRemovesOneAfterTheQuestionEvenOneThatCannotBeRead)
{
    const std::filesystem::path db = load_copy("katalog.iso");
    write_file(data_dir() / (path_text(db.filename()) + "-journal"), "");
    // record_load gives the record a new identity, and the window takes it over so that its table
    // still belongs to the database. The old date puts this line below the damaged file, whose own
    // time is today's.
    main().loaded.identity = record_load(db, {path_text(dir_ / "katalog.iso"), std::nullopt, "2020-01-02T10:00:00Z"});
    const std::filesystem::path damaged = data_dir() / "ostecen_0123456789ab.sqlite";
    write_file(damaged, "није SQLite");
    // The files were changed behind the window's back, so the list has to be read again.
    list_kept_catalogues(kept_parts(main()));
    ASSERT_EQ(list_sources(main()), (std::vector<std::string>{"ostecen_0123456789ab.sqlite", "katalog.iso"}));

    // Cancelled: nothing goes.
    QTest::keyClick(main().kept.lines, Qt::Key_Delete);
    ASSERT_EQ(dialogs_.question.calls.size(), 1u);
    EXPECT_EQ(dialogs_.question.calls[0].title, REMOVE_TITLE);
    EXPECT_NE(dialogs_.question.calls[0].message.find(path_text(damaged)), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(damaged));

    dialogs_.question.answers = {REMOVE_CHOICE, REMOVE_CHOICE};
    QTest::keyClick(main().kept.lines, Qt::Key_Delete);
    EXPECT_FALSE(std::filesystem::exists(damaged));
    EXPECT_EQ(list_sources(main()), std::vector<std::string>{"katalog.iso"});

    // The catalogue the table shows: its database and journal go, and the table with them.
    main().kept.lines->setCurrentItem(main().kept.lines->topLevelItem(0));
    QTest::keyClick(main().kept.lines, Qt::Key_Delete);
    EXPECT_NE(dialogs_.question.calls.back().message.find("„katalog.iso“"), std::string::npos);
    EXPECT_EQ(data_files(), std::vector<std::string>{});
    EXPECT_FALSE(main().loaded.db.has_value());
    EXPECT_EQ(main().table.model->line_count(), 0u);
    EXPECT_TRUE(main().status.catalogue->isHidden());
    EXPECT_EQ(utf8_text(main().kept.heading->text()), NO_KEPT_HEADING);
    EXPECT_TRUE(dialogs_.error.calls.empty());
}

TEST_F(KeptCataloguesTest, AWorkingDatabaseChosenAsASourceOpensAsOneWhateverItsName)
{
    import_iso(example("example.iso"), dir_ / "inventarna.sqlite");
    // The content has to decide, since the name now claims to be an ISO file.
    std::filesystem::rename(dir_ / "inventarna.sqlite", dir_ / "baza.iso");
    for (const int button : {1, 2, 4}) {
        dialogs_.open_file.answers = {path_text(dir_ / "baza.iso")};
        press(button);
        EXPECT_TRUE(dialogs_.error.calls.empty()) << button << ": " << dialogs_.error.calls.front().message;
        EXPECT_TRUE(dialogs_.question.calls.empty()) << button << ": no XRF is looked for";
        EXPECT_EQ(main().loaded.db, dir_ / "baza.iso") << button;
        EXPECT_EQ(main().table.model->line_count(), 395u) << button;
    }
    EXPECT_TRUE(data_files().empty()) << "opened where it is, not imported";
}

TEST_F(KeptCataloguesTest, ACatalogueReplacedByAnotherWindowIsNoticedBeforeAnExportOrARecord)
{
    const std::filesystem::path source = example("example.iso", "katalog.iso");
    const std::filesystem::path db = load_copy("katalog.iso");
    const std::size_t first_rows = main().table.model->line_count();

    // Another window loads the same path, changed meanwhile: one record is left.
    const std::string bytes = read_file(source);
    // The byte 1D ends a record in ISO 2709, so cutting just after the first one leaves a file
    // with a single complete record. The path is unchanged, so the load goes into the same working
    // database.
    write_file(source, bytes.substr(0, bytes.find('\x1d') + 1));
    ScriptedDialogs other_dialogs;
    const std::unique_ptr<MainWindow> other = next_start(other_dialogs);
    other_dialogs.open_file.answers = {path_text(source)};
    // press() works on the fixture's own window, so the other one's ISO button is clicked directly
    // and its job run by hand.
    other->toolbar.buttons[0]->click();
    run_job_to_end(other->jobs, clock_);
    ASSERT_EQ(other->loaded.db, db) << "the same working database";
    ASSERT_LT(other->table.model->line_count(), first_rows);

    const std::filesystem::path target = dir_ / "izvoz.xlsx";
    // The two exports. The question has no scripted answer and is so declined, and the save dialog
    // has an answer ready that must remain unused.
    for (const int button : {3, 5}) {
        dialogs_.save_file.answers = {path_text(target)};
        press(button);
        ASSERT_EQ(dialogs_.question.calls.size(), 1u) << button;
        EXPECT_EQ(dialogs_.question.calls[0].title, REPLACED_TITLE);
        EXPECT_NE(dialogs_.question.calls[0].message.find(path_text(db)), std::string::npos);
        EXPECT_EQ(dialogs_.question.calls[0].choices, std::vector<std::string>{LOAD_AGAIN});
        EXPECT_TRUE(dialogs_.save_file.calls.empty()) << button << ": no target asked for";
        EXPECT_EQ(main().table.model->line_count(), first_rows) << "declined: the table stays";
        dialogs_.question.calls.clear();
    }
    show_row_record(record_parts(main()), 0);
    EXPECT_EQ(main().record_window, nullptr) << "no record of the other catalogue under this one's row";
    EXPECT_FALSE(std::filesystem::exists(target));

    // Loaded again, as it now is: the table is the other window's, and the export goes ahead.
    dialogs_.question.answers = {LOAD_AGAIN};
    // Accepting the offer starts a load, which has to finish before the table and the identity are
    // compared.
    press(3);
    run_job_to_end(main().jobs, clock_);
    EXPECT_EQ(main().table.model->line_count(), other->table.model->line_count());
    EXPECT_EQ(main().loaded.identity, other->loaded.identity);
    dialogs_.save_file.answers = {path_text(target)};
    press(3);
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_TRUE(dialogs_.error.calls.empty());
}

TEST_F(KeptCataloguesTest, AnImportByTheCommandLineIntoTheWindowsDatabaseIsNoticedToo)
{
    const std::filesystem::path db = load_copy("katalog.iso");
    const std::filesystem::path mst = example("EXAMPLE.MST", "baza/EXAMPLE.MST");
    // The MST file is read together with its XRF, which has to lie beside it under the same name.
    example("EXAMPLE.xrf", "baza/EXAMPLE.xrf");
    // A second process: the command line imports into the database the window shows.
    const ProcessResult run = run_program(command_line_program(), {path_text(mst), "--db", path_text(db)});
    ASSERT_EQ(run.status, 0) << run.err;

    main().table.view->setCurrentIndex(main().table.model->index(0, 0));
    // Enter on a row asks for its record, which is read from the database and not from the table;
    // the check must therefore come before the record window opens.
    QTest::keyClick(main().table.view, Qt::Key_Return);
    ASSERT_EQ(dialogs_.question.calls.size(), 1u);
    EXPECT_EQ(dialogs_.question.calls[0].title, REPLACED_TITLE);
    EXPECT_EQ(main().record_window, nullptr);
}

TEST_F(KeptCataloguesTest, ADatabaseReplacedWhileTheTargetIsChosenIsNotExported)
{
    const std::filesystem::path db = load_copy("katalog.iso");
    const std::filesystem::path target = dir_ / "izvoz.xlsx";
    write_file(target, "претходни");
    // The other load comes while the save dialog is open, after the window looked.
    main().dialogs.native.save_file = [&](const NativeDialogOptions&) {
        import_iso(example("example.iso", "drugi.iso"), db);
        return path_text(target);
    };
    press(3);
    ASSERT_EQ(dialogs_.error.calls.size(), 1u);
    EXPECT_EQ(dialogs_.error.calls[0].message, "Радну базу „" + path_text(db) +
                                                   "“ је у међувремену заменило друго учитавање, па извоз није урађен; "
                                                   "учитајте је поново.");
    // A refused export must leave the file that was chosen as its target just as it was.
    EXPECT_EQ(read_file(target), "претходни");
}

}  // namespace
}  // namespace ledvora::test

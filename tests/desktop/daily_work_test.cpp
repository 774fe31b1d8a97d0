// The window's help for daily work: the find, the progress and stop of a job, the record behind
// a row, the written file opened, proposed save names, dropped files and the keyboard.
#include "base/failure.hpp"
#include "desktop/export_flow.hpp"
#include "exchange/workbook_export.hpp"
#include "desktop/load_flow.hpp"
#include "base/file_url.hpp"
#include "operations/source_kind.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/table/sort_table_view.hpp"
#include "desktop/settings/ui_settings.hpp"
#include "main_window_fixture.hpp"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <set>
#include <thread>

namespace ledvora::test {
namespace {

// Gives the status line as UTF-8, so it compares directly with the Cyrillic literals in these
// tests and prints readably when a check fails.
std::string status_text(MainWindow& main)
{
    return utf8_text(main.status.line->text());
}

// Starts from an empty window; a test that needs a catalogue calls load_example first. Dialog
// answers are queued before the press that opens the dialog, and each answer is used once: a press
// that finds none left counts as cancelled.
class DailyWorkTest : public MainWindowTest {
protected:
    // Loads through the real button path, with the answer queued before press(1) because that
    // press is what opens the dialog. A failed ASSERT leaves just this helper, not the test that
    // called it.
    void load_example()
    {
        dialogs_.open_file.answers = {path_text(example("example.iso"))};
        press(1);
        ASSERT_TRUE(main().loaded.db.has_value());
        // The fill holds the cells' painting back between chunks; once it is done they paint again.
        ASSERT_TRUE(main().table.view->viewport()->updatesEnabled());
    }
    // Replaces the whole query at once. QLineEdit emits textChanged for setText as for typing, and
    // the tests read the rows straight afterwards, without advancing the clock.
    void type_in_find(const std::string& text) { main().find.field->setText(qt_text(text)); }
    // Copies the rows the find lets through, in view order. shown_count and shown_line go by the
    // filtered rows, line_count and line by the whole table, so the two kinds of index must not be
    // mixed while a find is on.
    std::vector<InventoryRow> shown_lines()
    {
        std::vector<InventoryRow> lines;
        for (std::size_t i = 0; i < main().table.model->shown_count(); ++i)
            lines.push_back(main().table.model->shown_line(i));
        return lines;
    }
};

TEST_F(DailyWorkTest, TheFindShowsTheRowsOfEitherScriptAndClearingItKeepsTheSortOrder)
{
    load_example();
    const std::size_t all = main().table.model->line_count();
    ASSERT_EQ(all, 395u);
    // Sorted before the find, so that the order to be kept differs from the order of loading.
    sort_column(main().table, "naslov", main().jobs.busy);
    const std::vector<InventoryRow> sorted = shown_lines();

    // The example writes its names in Cyrillic: 30 rows name a Петровић, 34 a Ћосић.
    const std::pair<const char*, std::size_t> cases[] = {
        {"Петровић", 30}, {"petrovic", 30}, {"PETROVIĆ", 30}, {"ćosić", 34}, {"Cosic", 34}, {"ЋОСИЋ", 34}, {"zzzz", 0},
    };
    // The queries follow one another without clearing the field, so each must search the whole
    // table and not the last result: "ćosić" finds 34 rows right after "PETROVIĆ" left 30 showing.
    for (const auto& [query, found] : cases) {
        type_in_find(query);
        EXPECT_EQ(main().table.model->rowCount(), static_cast<int>(found)) << query;
        EXPECT_EQ(status_text(main()), "Пронађено редова: " + std::to_string(found) + " од 395.") << query;
    }
    type_in_find("Петровић");
    // The rows found stand in the table's order.
    std::vector<InventoryRow> expected;
    // The expected rows are worked out independently of the find, by a plain byte search in three
    // columns. That is enough here because the example spells this name in Cyrillic with a
    // capital. Walking through the sorted copy puts them in the order the table should show.
    for (const InventoryRow& line : sorted) {
        if (line[AUTOR].find("Петровић") != std::string::npos || line[NASLOV].find("Петровић") != std::string::npos ||
            line[IZDAVAC].find("Петровић") != std::string::npos) {
            expected.push_back(line);
        }
    }
    EXPECT_EQ(shown_lines(), expected);

    type_in_find("");
    EXPECT_EQ(main().table.model->rowCount(), 395);
    EXPECT_EQ(shown_lines(), sorted) << "the sort order is kept";
    // rfind with position 0 can match just at the start, so this is a prefix test; the rest of the
    // status is left open.
    EXPECT_EQ(status_text(main()).rfind("Учитано ", 0), 0u) << "the status before the find comes back";
}

TEST_F(DailyWorkTest, TheRanksALoadComputesSortAsTheCollationDoes)
{
    load_example();
    // The same lines in a table of their own, without ranks: its sorts compute the order anew.
    InventoryTableModel plain;
    for (std::size_t i = 0; i < main().table.model->line_count(); ++i) plain.append_line(main().table.model->line(i));
    ASSERT_EQ(plain.sort_ranks(0), nullptr);
    for (const std::string_view column : COLUMNS) {
        ASSERT_NE(main().table.model->sort_ranks(column_index(column)), nullptr) << column;
        // Both tables go through the same sequence of sorts, starting from the same order of
        // lines. Keep them in step: if one skipped a sort, rows with equal values could enter the
        // next one in a different order.
        for (const bool descending : {false, true}) {
            sort_table_view(*main().table.model, column, descending);
            sort_table_view(plain, column, descending);
            std::vector<InventoryRow> ranked;
            std::vector<InventoryRow> computed;
            // One count serves both tables, since plain was filled with exactly the lines of the
            // loaded one.
            for (std::size_t i = 0; i < plain.line_count(); ++i) {
                ranked.push_back(main().table.model->line(i));
                computed.push_back(plain.line(i));
            }
            EXPECT_EQ(ranked, computed) << column << (descending ? " descending" : "");
        }
    }
}

TEST_F(DailyWorkTest, ASortWhileTheFindIsOnOrdersTheRowsFoundAndAllTheRest)
{
    load_example();
    // The find goes on before the sort here, the reverse of the first test, so the sort has to
    // reach rows that are hidden at that moment.
    type_in_find("ćosić");
    sort_column(main().table, "naslov", main().jobs.busy);
    const std::vector<InventoryRow> found = shown_lines();
    ASSERT_EQ(found.size(), 34u);
    type_in_find("");
    std::vector<InventoryRow> all_sorted = shown_lines();
    std::vector<InventoryRow> filtered;
    // Picks the found rows out of the full table by comparing whole rows, since their positions
    // change once the find is cleared. The 34 rows found must come out again.
    for (const InventoryRow& line : all_sorted) {
        if (std::find(found.begin(), found.end(), line) != found.end()) filtered.push_back(line);
    }
    EXPECT_EQ(filtered.size(), found.size());
    EXPECT_TRUE(std::is_permutation(filtered.begin(), filtered.end(), found.begin()));
}

// Takes a copy of everything a load may change, starts a second load that cannot finish by itself,
// stops it and compares. The sort by author makes the table differ from a freshly filled one, so a
// refill would be noticed.
TEST_F(DailyWorkTest, AStoppedLoadLeavesTableSortDatabaseAndFilesAsTheyWere)
{
    load_example();
    sort_column(main().table, "autor", main().jobs.busy);
    const std::vector<InventoryRow> before = shown_lines();
    const SortState sort = main().table.sort_state;
    const auto db = main().loaded.db;
    const std::vector<std::string> files = data_files();

    // An import that goes on reporting until it is told to stop.
    std::atomic<bool> reported{false};
    // The loop has no exit of its own: the progress callback has to throw once a stop is asked
    // for, and that exception ends the import. The flag is atomic because the worker sets it while
    // the test thread reads it, and it is captured by reference, so the job must end before this
    // test returns.
    main().operations.import_iso = [&reported](const std::filesystem::path&, const std::filesystem::path&,
                                               const ProgressCallback& progress) -> std::int64_t {
        for (std::int64_t read = 1;; ++read) {
            progress({read, 0.25});
            reported = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // The second argument gives the copied example another name, so the stopped load has a source
    // different from the one already loaded.
    dialogs_.open_file.answers = {path_text(example("example.iso", "drugi.iso"))};
    // Returns while the job is still running; press would wait for an import that does not end.
    press_without_waiting(1);
    ASSERT_TRUE(main().jobs.busy);
    EXPECT_FALSE(main().status.stop_button->isHidden());
    EXPECT_FALSE(main().status.progress_bar->isHidden());
    // The worker may start late on a loaded machine: wait for its first report, not for a fixed time.
    while (!reported) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The window takes over the worker's report when its poll comes due, and the poll runs on the
    // test's clock, so nothing shows until that clock is advanced. The share 0.25 then stands at
    // 250 on the bar, which counts in thousandths.
    clock_.advance(POLL_MILLISECONDS);
    EXPECT_EQ(main().status.progress_bar->value(), 250) << "a quarter of the source read";
    EXPECT_TRUE(utf8_text(main().status.progress_bar->format()).starts_with("Записи: "))
        << utf8_text(main().status.progress_bar->format());

    main().status.stop_button->click();
    // The click just asks for the stop. The job still has to reach its next report, throw and be
    // collected by the window before the state below can be compared.
    run_job_to_end(main().jobs, clock_);
    EXPECT_FALSE(main().jobs.busy);
    EXPECT_EQ(status_text(main()), CANCELLED_STATUS);
    EXPECT_TRUE(dialogs_.error.calls.empty()) << "a stop is not a failure";
    EXPECT_TRUE(main().status.stop_button->isHidden());
    EXPECT_TRUE(main().status.progress_bar->isHidden());
    EXPECT_EQ(shown_lines(), before);
    EXPECT_EQ(main().table.sort_state, sort);
    EXPECT_EQ(main().loaded.db, db);
    EXPECT_EQ(data_files(), files) << "the pending file is gone";
}

// Holds the real export at its first report until Stop has been clicked, so the stop falls in the
// middle of the work however fast the machine is.
TEST_F(DailyWorkTest, AStoppedWorkbookLeavesNoFileAndThePreviousOneUntouched)
{
    load_example();
    const std::filesystem::path target = dir_ / "извоз.xlsx";
    write_file(target, "претходни");
    std::promise<void> started;
    std::atomic<bool> stop_clicked{false};
    // The init capture copies the present operation before the assignment replaces it. Capturing
    // main() and calling operations.excel inside would make the wrapper call itself without end.
    main().operations.excel = [real = main().operations.excel, &started,
                               &stop_clicked](const std::filesystem::path& db, const std::filesystem::path& to,
                                              const ProgressCallback& progress) {
        bool first = true;
        real(db, to, [&](const ProgressReport& report) {
            // A promise can be set once; a second set_value would throw, so later reports skip
            // this block.
            if (first) {
                first = false;
                started.set_value();
                while (!stop_clicked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Passed on after the wait, so the callback already finds the stop request and ends
            // the export here.
            progress(report);
        });
    };
    dialogs_.save_file.answers = {path_text(target)};
    // Counted beforehand, so the check below concerns this export and not any box shown earlier.
    const std::size_t boxes = dialogs_.information.calls.size();
    press_without_waiting(3);
    // Blocks the test thread without running the event loop; the worker gets to its first report
    // without help from the window.
    started.get_future().wait();
    // The click comes before the flag. The other way round, the worker could be released and run
    // past its report before the stop was asked for.
    main().status.stop_button->click();
    stop_clicked = true;
    run_job_to_end(main().jobs, clock_);
    EXPECT_EQ(status_text(main()), CANCELLED_STATUS);
    EXPECT_EQ(dialogs_.information.calls.size(), boxes) << "no \"Извоз је завршен\"";
    EXPECT_EQ(read_file(target), "претходни");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        // Directories are left out, so the list holds just the files lying directly in the test's
        // folder: the copied source and the earlier workbook. It is sorted because a directory
        // iterator promises no order.
        if (entry.is_regular_file()) left.push_back(path_text(entry.path().filename()));
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"example.iso", "извоз.xlsx"}));
}

// Runs the Excel and the PDF export twice each, once with the stop just before the last report is
// handled and once just after. The finishing report is the dividing line: a stop asked before it
// cancels the job, while one asked after it is refused and the file is put in place.
TEST_F(DailyWorkTest, AStopAtTheEndOfAnExportIsHeededBeforeTheRenameAndRefusedAfterIt)
{
    load_example();
    // Default options and a check that prints at once stand in for the two questions before a PDF,
    // so the export starts without waiting for an answer.
    main().choose_pdf_range = [] { return std::optional<PrintOptions>(PrintOptions{}); };
    main().check_before_book = [](const PrintOptions&, std::function<void()> print) { print(); };
    struct Case {
        int button;
        const char* name;
        bool before;  // the stop comes just before the finished file would be moved into place
    };
    const Case cases[] = {
        {3, "izvoz.xlsx", true},
        {3, "izvoz.xlsx", false},
        {5, "knjiga.pdf", true},
        {5, "knjiga.pdf", false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.name) + (c.before ? ", before the rename" : ", after it");
        const std::filesystem::path target = dir_ / c.name;
        write_file(target, "претходни");
        // The librarian's click, as the job's last report comes: all written, the archive or the
        // joined book complete, the rename not yet done.
        std::shared_ptr<JobProgress> job;
        // Stays empty if no finishing report ever comes, which the ASSERT below tells apart from a
        // stop that was refused (false).
        std::optional<bool> heeded;
        // Wraps a progress callback. With before set, ask_stop runs first and the progress call
        // that follows meets the request; otherwise progress lets the report through and ask_stop
        // comes too late. The callback and the flag are copied into the inner lambda, while job
        // and heeded are references to this round's variables.
        const auto at_the_end = [&job, &heeded, before = c.before](const ProgressCallback& progress) {
            return [&job, &heeded, before, progress](const ProgressReport& report) {
                if (report.finishing && before) heeded = ask_stop(*job);
                progress(report);
                if (report.finishing && !before) heeded = ask_stop(*job);
            };
        };
        // The real operation is taken afresh from desktop_operations, not from main().operations.
        // From the second round on, the latter would be the previous wrapper, which refers to
        // variables of a round already over.
        main().operations.excel = [real = desktop_operations().excel, at_the_end](const std::filesystem::path& db,
                                                                                  const std::filesystem::path& to,
                                                                                  const ProgressCallback& progress) {
            real(db, to, at_the_end(progress));
        };
        main().operations.pdf = [real = desktop_operations().pdf,
                                 at_the_end](const std::filesystem::path& db, const std::filesystem::path& to,
                                             const PrintOptions& options, const ProgressCallback& progress) {
            return real(db, to, options, at_the_end(progress));
        };
        dialogs_.save_file.answers = {path_text(target)};
        // An empty answer closes the box without choosing to open anything. It matters in the
        // rounds where the export succeeds; a cancelled one shows no such box.
        dialogs_.information.answers = {""};
        press_without_waiting(c.button);
        job = main().jobs.progress;
        ASSERT_NE(job, nullptr) << what;
        run_job_to_end(main().jobs, clock_);
        ASSERT_TRUE(heeded.has_value()) << what;
        // ask_stop returns whether the request was accepted, so the expected value is the same as
        // c.before.
        EXPECT_EQ(*heeded, c.before) << what;
        if (c.before) {
            EXPECT_EQ(status_text(main()), CANCELLED_STATUS) << what;
            EXPECT_EQ(read_file(target), "претходни") << what << ": the earlier file untouched";
        } else {
            EXPECT_EQ(status_text(main()), "Сачувано: " + path_text(target)) << what;
            EXPECT_NE(read_file(target), "претходни") << what << ": a stop refused, the file written";
        }
        // Whether the stop was heeded or refused, no file with ".~" in its name may remain in the
        // folder.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            EXPECT_EQ(path_text(entry.path().filename()).find(".~"), std::string::npos) << what;
        }
    }
}

// The row numbered 3 comes from record 2 of the source, because one record can give several rows:
// its field 996 occurs twice, with ^f 3 and ^f 4. The window must therefore open the record behind
// the row and not the record with the row's number.
TEST_F(DailyWorkTest, EnterOnARowOpensItsSourceRecordFieldBySubfield)
{
    load_example();
    type_in_find("историја дервиш");
    int row = -1;
    // The index is counted among the rows shown, since that is how the view numbers them while the
    // find is on. The -1 is kept if no row matches, and the ASSERT then stops the test before a
    // wrong row is opened.
    for (std::size_t i = 0; i < main().table.model->shown_count(); ++i) {
        if (main().table.model->shown_line(i)[BROJ] == "3") row = static_cast<int>(i);
    }
    ASSERT_GE(row, 0);
    // Enter acts on the current row, so the row is made current before the key is sent.
    main().table.view->setCurrentIndex(main().table.model->index(row, 0));
    QTest::keyClick(main().table.view, Qt::Key_Return);
    RecordWindow* window = main().record_window;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(utf8_text(window->windowTitle()), RECORD_WINDOW_TITLE);
    EXPECT_EQ(utf8_text(window->heading->text()), "Запис бр. 2 из ISO фајла");
    std::vector<std::string> lines;
    // Joins the columns of each line as tag, occurrence, subfield and value. For example
    // "996|2|^f|4" is subfield f of the second field 996, with the value 4.
    for (int i = 0; i < window->lines->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = window->lines->topLevelItem(i);
        std::string line;
        for (int c = 0; c < item->columnCount(); ++c) {
            if (c > 0) line += '|';
            line += utf8_text(item->text(c));
        }
        lines.push_back(line);
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"200|1|^a|историја дервиш сеобе", "200|1|^e|песме", "210|1|^a|Београд",
                                        "210|1|^c|Лагуна", "210|1|^d|1995", "215|1|^a|362 стр.", "215|1|^d|25 cm",
                                        "996|1|^f|3", "996|1|^o|26032024", "996|1|^6|t", "996|1|^v|k", "996|1|^d|F-2",
                                        "996|2|^f|4", "996|2|^6|t", "996|2|^v|k", "996|2|^3|4042"}));
}

// A row loaded from a workbook has no ISO record to open, so the window lists one line for each
// table column, with the label in the first cell and the row's value in the second.
TEST_F(DailyWorkTest, ARowOfAWorkbookShowsItsOwnValues)
{
    load_example();
    const std::filesystem::path workbook = dir_ / "ispravke.xlsx";
    // Called directly and without a progress callback, so the workbook is complete on the next
    // line and no save dialog is involved.
    main().operations.excel(*main().loaded.db, workbook, {});
    dialogs_.open_file.answers = {path_text(workbook)};
    press(4);
    // Row 0 is the first row shown, the same one that shown_line(0) reads for the comparison.
    show_row_record(record_parts(main()), 0);
    ASSERT_NE(main().record_window, nullptr);
    EXPECT_NE(utf8_text(main().record_window->heading->text()).find("Excel"), std::string::npos);
    ASSERT_EQ(main().record_window->lines->topLevelItemCount(), static_cast<int>(COLUMN_COUNT));
    EXPECT_EQ(utf8_text(main().record_window->lines->topLevelItem(0)->text(0)), LABELS[0]);
    EXPECT_EQ(utf8_text(main().record_window->lines->topLevelItem(0)->text(1)), main().table.model->shown_line(0)[0]);
}

// What carries over from one export to the next is the folder, not the file name: after saving as
// izlaz/knjiga.xlsx the next proposal is izlaz/example.xlsx, still named after the source.
TEST_F(DailyWorkTest, SaveDialogsProposeTheSourceNameInTheFolderLastUsedForThatKind)
{
    load_example();
    std::filesystem::create_directories(dir_ / "izlaz");
    // Written before the first export with a member this test makes up, to see that saving a
    // folder adds to the settings and does not replace them.
    write_file(data_dir() / "ui_settings.json", R"({"about_shown": true, "druga": 1})");
    dialogs_.save_file.answers = {path_text(dir_ / "izlaz" / "knjiga.xlsx")};
    press(3);
    ASSERT_EQ(dialogs_.save_file.calls.size(), 1u);
    EXPECT_EQ(dialogs_.save_file.calls[0].initial_path, path_text(dir_ / "example.xlsx"))
        << "first: the source's folder";
    press(3);  // cancelled
    ASSERT_EQ(dialogs_.save_file.calls.size(), 2u);
    EXPECT_EQ(dialogs_.save_file.calls[1].initial_path, path_text(dir_ / "izlaz" / "example.xlsx"));
    EXPECT_EQ(remembered_folder(data_dir(), PDF_FOLDER_KEY), std::nullopt) << "each kind has its own folder";
    EXPECT_EQ(remembered_folder(data_dir(), EXCEL_FOLDER_KEY), path_text(dir_ / "izlaz"));
    // Compared up to the opening quote of the new member's value, because the folder that follows
    // changes with each run.
    EXPECT_TRUE(read_file(data_dir() / "ui_settings.json")
                    .starts_with(R"({"about_shown": true, "druga": 1, "excel_folder": ")"))
        << "the other members kept in their places";
}

TEST_F(DailyWorkTest, AnExportNeverWritesOverTheFilesTheCatalogueWasLoadedFrom)
{
    // A corrected workbook loaded back: its own name is not proposed again.
    const auto iso = example("example.iso");
    // The workbook is made by calling the operations directly, so the window's first load is the
    // workbook itself.
    import_iso(iso, dir_ / "iso.sqlite");
    excel(dir_ / "iso.sqlite", dir_ / "ispravke.xlsx");
    dialogs_.open_file.answers = {path_text(dir_ / "ispravke.xlsx")};
    press(4);
    ASSERT_TRUE(main().loaded.db.has_value());
    // Cancels the dialog; all that is wanted from this press is the name it proposes. The source
    // is ispravke.xlsx, so the Excel export of the same stem moves on to ispravke-2.xlsx.
    dialogs_.save_file.answers = {""};
    press(3);
    EXPECT_EQ(dialogs_.save_file.calls.back().initial_path, path_text(dir_ / "ispravke-2.xlsx"));

    // Answered with a file the catalogue came from, whatever the dialog asked about replacing:
    // refused before anything is written, the file as it was.
    struct Case {
        int button;
        std::filesystem::path target;
        std::string other;  // how the refusal names the file it is
    };
    // The source is tried with both export buttons, so the refusal cannot hang on the kind of
    // export, and the working database is tried as well. Its path is read here, while the workbook
    // is still the loaded catalogue.
    const Case cases[] = {
        {3, dir_ / "ispravke.xlsx", "извор"},
        {5, dir_ / "ispravke.xlsx", "извор"},
        {3, *main().loaded.db, "радна база"},
    };
    main().choose_pdf_range = [] { return std::optional<PrintOptions>(PrintOptions{}); };
    for (const Case& c : cases) {
        const std::string before = read_file(c.target);
        // Cleared in each round, so that exactly one error means one refusal for this target.
        dialogs_.error.calls.clear();
        dialogs_.save_file.answers = {path_text(c.target)};
        press(c.button);
        ASSERT_EQ(dialogs_.error.calls.size(), 1u) << path_text(c.target);
        EXPECT_NE(dialogs_.error.calls[0].message.find("то је исти фајл као " + c.other), std::string::npos)
            << dialogs_.error.calls[0].message;
        EXPECT_EQ(read_file(c.target), before) << path_text(c.target);
    }

    // A master file's XRF file is one of them too.
    const auto mst = example("EXAMPLE.MST");
    // Called for its effect: it puts the XRF file beside the master file, where the load finds it
    // although the dialog was answered with the MST path alone.
    example("EXAMPLE.xrf");
    dialogs_.open_file.answers = {path_text(mst)};
    press(2);
    ASSERT_EQ(main().loaded.xrf, std::optional<std::filesystem::path>(dir_ / "EXAMPLE.xrf"));
    const std::string xrf_before = read_file(dir_ / "EXAMPLE.xrf");
    dialogs_.error.calls.clear();
    dialogs_.save_file.answers = {path_text(dir_ / "EXAMPLE.xrf")};
    press(3);
    ASSERT_EQ(dialogs_.error.calls.size(), 1u);
    EXPECT_NE(dialogs_.error.calls[0].message.find("то је исти фајл као XRF фајл"), std::string::npos);
    EXPECT_EQ(read_file(dir_ / "EXAMPLE.xrf"), xrf_before);
}

TEST_F(DailyWorkTest, TheInformationBoxAfterAnExportOpensTheFileOrItsFolder)
{
    load_example();
    std::vector<std::string> opened;
    // Both actions are replaced by recorders, so the test starts no other program and can check
    // which one was called, in order and with which file.
    main().operations.open_file = [&](const std::filesystem::path& file) {
        opened.push_back("open " + path_text(file));
    };
    main().operations.show_in_folder = [&](const std::filesystem::path& file) {
        opened.push_back("folder " + path_text(file));
    };
    const std::string target = path_text(dir_ / "knjiga.xlsx");
    // Three exports to the same target, answered with open, show in folder and neither. The empty
    // answer must open nothing, so the record ends with two entries and not three.
    for (const char* choice : {"Отвори датотеку", "Прикажи у фолдеру", ""}) {
        dialogs_.save_file.answers = {target};
        dialogs_.information.answers = {choice};
        press(3);
    }
    const NativeDialogOptions& box = dialogs_.information.calls.back();
    EXPECT_EQ(box.title, "Извоз је завршен");
    EXPECT_EQ(box.choices, (std::vector<std::string>{"Отвори датотеку", "Прикажи у фолдеру"}));
    EXPECT_EQ(opened, (std::vector<std::string>{"open " + target, "folder " + target}));

    // Opening fails after the export has succeeded: the Failure's text goes to the error box,
    // while the status keeps reporting the saved file.
    main().operations.open_file = [](const std::filesystem::path&) { throw Failure("Не отвара се."); };
    dialogs_.save_file.answers = {target};
    dialogs_.information.answers = {"Отвори датотеку"};
    press(3);
    ASSERT_EQ(dialogs_.error.calls.size(), 1u);
    EXPECT_EQ(dialogs_.error.calls[0].message, "Не отвара се.");
    EXPECT_EQ(status_text(main()), "Сачувано: " + target) << "the file was written all the same";
}

TEST_F(DailyWorkTest, ASourceFileDroppedOnTheWindowLoadsAsItsButtonWould)
{
    // The kind comes from the extension in any letter case. A bare "xlsx" has no dot and so no
    // extension, and gives no kind.
    EXPECT_EQ(source_kind_of("a/KATALOG.ISO"), SourceKind::Iso);
    EXPECT_EQ(source_kind_of("baza.Mst"), SourceKind::Mst);
    EXPECT_EQ(source_kind_of("ispravke.xlsx"), SourceKind::Excel);
    EXPECT_EQ(source_kind_of("knjiga.pdf"), std::nullopt);
    EXPECT_EQ(source_kind_of("xlsx"), std::nullopt);

    const std::filesystem::path source = example("example.iso", "каталог.iso");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(qt_text(path_text(source)))});
    // Qt offers a drop to a widget that has accepted the enter event, so both are sent in that
    // order. The mime data is held by pointer and must outlive the two events.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main().window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main().window.get(), &drop);
    QApplication::processEvents();  // the load starts once the drop has returned
    run_job_to_end(main().jobs, clock_);
    ASSERT_TRUE(main().loaded.db.has_value());
    EXPECT_EQ(main().table.model->line_count(), 395u);
    EXPECT_TRUE(dialogs_.open_file.calls.empty()) << "no dialog for a dropped file";

#ifndef _WIN32
    // A name whose bytes are not UTF-8, as an older system left it, loads as the command line
    // loads it.
    const std::filesystem::path latin1 = dir_.path() / std::filesystem::path(std::string("kat\xe9.iso"));
    std::filesystem::copy_file(source, latin1);
    QMimeData bytes;
    // Built from an encoded URL because fromLocalFile takes a QString, and the lone byte E9 is not
    // valid UTF-8 and would be lost on the way. The loaded source is compared with the original
    // path to show that the byte survived.
    bytes.setUrls({QUrl::fromEncoded(QByteArray::fromStdString(file_url(latin1)))});
    QDragEnterEvent entering_in_bytes(QPoint(10, 10), Qt::CopyAction, &bytes, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main().window.get(), &entering_in_bytes);
    EXPECT_TRUE(entering_in_bytes.isAccepted());
    QDropEvent named_in_bytes(QPointF(10, 10), Qt::CopyAction, &bytes, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main().window.get(), &named_in_bytes);
    QApplication::processEvents();
    run_job_to_end(main().jobs, clock_);
    EXPECT_TRUE(dialogs_.error.calls.empty()) << (dialogs_.error.calls.empty() ? "" : dialogs_.error.calls[0].message);
    ASSERT_TRUE(main().loaded.source.has_value());
    EXPECT_EQ(*main().loaded.source, latin1);
#endif

    // The file need not exist: the enter event is refused by the name's extension.
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(qt_text(path_text(dir_ / "knjiga.pdf")))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main().window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(DailyWorkTest, OnlyACutOffCellShowsItsWholeTextAsATooltip)
{
    // One row is enough, with a title longer than its column and a year that fits, so a single
    // table gives both cases.
    InventoryRow row = numbered_row(1);
    row[NASLOV] = "Наслов довољно дугачак да га колона од три стотине тачака не може да прикаже целог, ни близу";
    row[GODINA] = "1995";
    main().table.model->append_line(row);
    main().window->show();
    // Until the window is exposed the view may have no final layout, and the cell rectangles below
    // would mean little.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main().window.get()));
    // A shown tooltip hides only after a while, so the cell shown whole is asked first.
    const auto tooltip_over = [&](int column) {
        const QRect cell = main().table.view->visualRect(main().table.model->index(0, column));
        const QPoint at = cell.center();
        // A help event carries the position twice, in the viewport's own coordinates and on the
        // screen. It goes to the viewport because that is the widget lying under the mouse in a
        // table view.
        QHelpEvent event(QEvent::ToolTip, at, main().table.view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(main().table.view->viewport(), &event);
        return QToolTip::isVisible() ? utf8_text(QToolTip::text()) : std::string();
    };
    EXPECT_EQ(tooltip_over(static_cast<int>(GODINA)), "") << "a cell shown whole has none";
    EXPECT_EQ(tooltip_over(static_cast<int>(NASLOV)), row[NASLOV]);
}

TEST_F(DailyWorkTest, NoButtonIsCutOffAtAnyWidthTheWindowAllows)
{
    main().window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main().window.get()));
    for (const int width : {1250, 900, 700, 600, 500, 460, 400, 300, 200}) {
        main().window->resize(width, 570);
        QApplication::processEvents();
        // The real width is read back, since the window may refuse to become as narrow as asked.
        const int shown_width = main().window->width();
        // 200 is meant to lie below the smallest width, so there the window has to stop at its
        // minimum hint; at the other widths it must be at least as wide as asked.
        EXPECT_GE(shown_width, width == 200 ? main().window->minimumSizeHint().width() : width);
        for (QPushButton* button : main().toolbar.buttons) {
            // The button's position is mapped to the window, as it may sit inside nested widgets.
            // QRect::right is the last pixel inside, so in a window 500 wide it may be at most
            // 499.
            const QRect at(button->mapTo(main().window.get(), QPoint(0, 0)), button->size());
            EXPECT_LE(at.right(), shown_width - 1) << width << " " << utf8_text(button->text());
            EXPECT_GE(at.width(), button->sizeHint().width()) << "never squeezed";
        }
    }
}

TEST_F(DailyWorkTest, EveryButtonHasItsOwnAccessKeyAndF1OpensTheInstructions)
{
    std::set<QString> keys;
    for (QPushButton* button : main().toolbar.buttons) {
        const QString text = button->text();
        // In a Qt button text the letter after '&' is the access key. Lower case makes "&И" and
        // "&и" count as one, and a set smaller than the list of buttons then reveals a shared key.
        const qsizetype at = text.indexOf('&');
        ASSERT_GE(at, 0) << utf8_text(text);
        keys.insert(text.mid(at + 1, 1).toLower());
    }
    EXPECT_EQ(keys.size(), main().toolbar.buttons.size()) << "no two buttons share a key";

    std::vector<HelpKind> shown;
    main().show_help = [&](HelpKind kind) { shown.push_back(kind); };
    main().window->show();
    // Shortcuts fire in the active window and focusWidget is null without one, so being exposed is
    // not enough here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main().window.get()));
    QTest::keyClick(main().window.get(), Qt::Key_F1);
    EXPECT_EQ(shown, std::vector<HelpKind>{HelpKind::Instructions});
    // Ctrl+F must move the keyboard focus into the find field, ready for typing.
    QTest::keyClick(main().window.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), main().find.field);
}

}  // namespace
}  // namespace ledvora::test

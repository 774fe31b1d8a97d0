/*
 * Drives the main window from button to outcome: scripted answers feed its dialogs, a toolbar
 * button is pressed, and the result is read from the table, the status line, the message boxes and
 * the data folder. Loads and exports run as jobs polled by the manual clock, so a test either lets
 * a press run to its end or starts the job and advances the clock to see the states in between.
 * Where a test needs a failure, a delay or a chosen number of rows, it replaces one of the
 * window's operations with a lambda before the press. Expected rows and counts come largely from
 * calling the core operations directly on the same source.
 */
#include "db/working_database.hpp"
#include "base/serbian_counts.hpp"
#include "desktop/load_flow.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/toolbar_flow.hpp"
#include "desktop/settings/app_data_folder.hpp"
#include "exchange/workbook_export.hpp"
#include "main_window_fixture.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

#include <future>

namespace ledvora::test {
namespace {

std::string status_text(MainWindow& main)
{
    return utf8_text(main.status.line->text());
}

// Derives the working database's path from the source's canonical path, as the load is expected
// to. The source must exist when this is called, since std::filesystem::canonical throws for a
// missing file.
std::filesystem::path target_for(const std::filesystem::path& source, const std::filesystem::path& data_dir)
{
    return data_dir / utf8_path(working_database_name(std::filesystem::canonical(source)));
}

// The sentence a load shows in its box and at the start of the status line. Records read and rows
// displayed are separate numbers: the chunk test keeps the example's record count and displays 0
// to 301 rows.
std::string notice(std::int64_t records, std::size_t rows)
{
    return "Учитано " + counted(records, RECORDS) + ", приказано " +
           counted(static_cast<std::int64_t>(rows), INVENTORY_ROWS) + ".";
}

// The count the import itself reports, from an import of its own.
std::int64_t imported_count(const std::filesystem::path& source, const std::filesystem::path& scratch)
{
    // The scratch path should lie outside data_dir(), as the callers' paths beside it do;
    // otherwise data_files() would list it next to the working database.
    return import_iso(source, scratch);
}

// The state a finished job must leave, after success and failure alike: not busy, buttons and find
// field usable again, the wait cursor gone. The text in what tells which step or case failed,
// since one test may call this several times.
void expect_idle(MainWindow& main, const std::string& what)
{
    EXPECT_FALSE(main.jobs.busy) << what;
    for (QPushButton* button : main.toolbar.buttons) EXPECT_TRUE(button->isEnabled()) << what;
    EXPECT_TRUE(main.find.field->isEnabled() && main.find.label->isEnabled()) << what;
    EXPECT_EQ(main.window->cursor().shape(), Qt::ArrowCursor) << what << ": the window's default cursor";
}

using Filters = std::vector<std::pair<std::string, std::string>>;
// Turns the dialog's filters into pairs that compare as one list, so a changed label, pattern or
// order shows up in a single check.
Filters filters_of(const NativeDialogOptions& options)
{
    Filters filters;
    for (const FileFilter& filter : options.filters) filters.emplace_back(filter.label, filter.pattern);
    return filters;
}

TEST_F(MainWindowTest, StartsWithItsTitleSizeTableAndStatusAndTheButtonsNotYetPlaced)
{
    EXPECT_EQ(utf8_text(main().window->windowTitle()), "ТАРВИН инвентарна књига монографских публикација – CDS/ISIS");
    EXPECT_EQ(main().window->size(), QSize(1250, 570));
    EXPECT_EQ(status_text(main()), "Изаберите ISO, MST или Excel датотеку.");
    const char* labels[] = {"Учитај ISO фајл",   "Учитај MST фајл из фолдера базе", "Извези у Excel фајл",
                            "Учитај Excel фајл", "Изради PDF инвентарну књигу",     "Упутство за рад",
                            "О апликацији",      "Раније учитани каталози",         "Провери податке"};
    // This must stop the test on a mismatch, because the loop below uses one index for both the
    // labels and the buttons and would read past the end of the shorter one.
    ASSERT_EQ(main().toolbar.buttons.size(), std::size(labels));
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        // In a Qt button text an ampersand marks the keyboard mnemonic; it is removed from a copy,
        // so the labels compare as the user reads them and the button keeps its own text.
        EXPECT_EQ(utf8_text(QString(main().toolbar.buttons[i]->text()).remove(QLatin1Char('&'))), labels[i]);
        EXPECT_TRUE(main().toolbar.buttons[i]->isHidden()) << labels[i];
    }
    // The grid gets its layout from layout_toolbar, which has not run yet; that is also why the
    // buttons are still hidden.
    EXPECT_EQ(main().toolbar.grid->layout(), nullptr);
    QHeaderView* header = main().table.view->horizontalHeader();
    ASSERT_EQ(main().table.model->columnCount(), 13);
    for (int i = 0; i < 13; ++i) {
        const std::string_view key = COLUMNS[static_cast<std::size_t>(i)];
        // The form's widths in pixels: 300 for the title, 180 for author and publisher, 110 for
        // the remaining ten columns.
        const int expected = key == "naslov" ? 300 : key == "autor" || key == "izdavac" ? 180 : 110;
        // The widths of the form, or more where a heading in bold (a selected line's) needs it.
        QFont bold = header->font();
        bold.setBold(true);
        const int heading =
            QFontMetrics(bold).horizontalAdvance(main().table.model->headerData(i, Qt::Horizontal).toString());
        EXPECT_GE(header->sectionSize(i), std::max(expected, heading)) << key;
        // The exact width is asked for only where the bold heading leaves over 40 pixels free, as
        // header margins also take room. In a 110 column a heading of 60 must give exactly 110 (60
        // + 40 < 110), while one of 80 is held just to the lower bound above.
        if (heading + 40 < expected) {
            EXPECT_EQ(header->sectionSize(i), expected)
                << key << ": a heading with room to spare keeps the form's width";
        }
        EXPECT_EQ(utf8_text(main().table.model->headerData(i, Qt::Horizontal).toString()),
                  LABELS[static_cast<std::size_t>(i)]);
    }
    EXPECT_TRUE(main().table.view->verticalHeader()->isHidden()) << "no row-header column";
    EXPECT_TRUE(header->sectionsClickable());
    EXPECT_FALSE(main().loaded.db.has_value());
    EXPECT_EQ(main().table.sort_state, SortState{});
}

TEST_F(MainWindowTest, TheToolbarFlowsIntoRowsAndIsLaidOutOnlyWhenItsWidthChanges)
{
    // The widths are taken from the size hints, so toolbar_flow can work out the expected cells
    // below independently of what the window has laid out.
    std::vector<int> natural;
    for (QPushButton* button : main().toolbar.buttons) natural.push_back(button->sizeHint().width());
    layout_toolbar(main().toolbar);
    // Without a given width the toolbar takes the window's width less 16 pixels of outer spacing:
    // 1250 - 16 = 1234. The loop starts with that same 1234, so its first call meets a toolbar
    // already laid out at this width.
    EXPECT_EQ(main().toolbar.laid_out_width, std::optional<int>(1250 - 16));
    // The widths go up as well as down, so buttons must move back to earlier rows too, and end at
    // 1 pixel, where no button fits and each must still get a cell and stay visible.
    for (const int width : {1234, 2000, 700, 400, 120, 1}) {
        layout_toolbar(main().toolbar, width);
        EXPECT_EQ(main().toolbar.laid_out_width, std::optional<int>(width));
        auto* grid = qobject_cast<QGridLayout*>(main().toolbar.grid->layout());
        ASSERT_NE(grid, nullptr);
        const std::vector<GridCell> expected = toolbar_flow(natural, width);
        for (std::size_t i = 0; i < main().toolbar.buttons.size(); ++i) {
            // getItemPosition fills these in. The starting -1 matches no expected cell, so a
            // button that is not in the grid fails the comparison instead of passing by chance.
            int row = -1, column = -1, row_span = 0, column_span = 0;
            grid->getItemPosition(grid->indexOf(main().toolbar.buttons[i]), &row, &column, &row_span, &column_span);
            EXPECT_EQ((GridCell{row, column}), expected[i]) << "width " << width << " button " << i + 1;
            EXPECT_FALSE(main().toolbar.buttons[i]->isHidden());
        }
        // The layout object's address is compared: keeping the same object shows that the second
        // call with an unchanged width did not rebuild the grid.
        QLayout* before = main().toolbar.grid->layout();
        layout_toolbar(main().toolbar, width);
        EXPECT_EQ(main().toolbar.grid->layout(), before) << "the same width again lays nothing out";
    }
    // At 400 pixels the buttons of one grid column share its left edge once the window is up.
    main().window->show();
    // The 16 pixels are the outer spacing again, so that the toolbar itself gets 400.
    main().window->resize(400 + 16, 570);
    // A shown window gets its resize through the event queue; until the events are processed the
    // toolbar still has its previous width.
    QCoreApplication::processEvents();
    ASSERT_EQ(main().toolbar.laid_out_width, std::optional<int>(400));
    const std::vector<GridCell> cells = toolbar_flow(natural, 400);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t j = 0; j < cells.size(); ++j) {
            if (cells[i].column == cells[j].column) {
                EXPECT_EQ(main().toolbar.buttons[i]->x(), main().toolbar.buttons[j]->x()) << i << " " << j;
            }
        }
    }
    // Makes sure the buttons really wrapped. In a single row each column would hold one button,
    // and the comparison of left edges would prove nothing.
    EXPECT_GT(cells.back().row, 0);
    main().window->hide();
}

TEST_F(MainWindowTest, LoadingAnIsoFileFillsTheTableAndSwitchesTheWorkingDatabase)
{
    // The folder's name is Cyrillic, so the path has to survive the way through the dialog's text,
    // the file system and the status line.
    const auto source = example("example.iso", "каталог/katalog.iso");
    dialogs_.open_file.answers = {path_text(source)};
    press(1);

    ASSERT_EQ(dialogs_.open_file.calls.size(), 1u);
    const NativeDialogOptions& asked = dialogs_.open_file.calls[0];
    EXPECT_EQ(asked.title, "Учитај ISO фајл");
    EXPECT_EQ(filters_of(asked), (Filters{{"ISO датотеке", "*.iso"}, {"Све датотеке", "*.*"}}));
    EXPECT_EQ(asked.parent, main().window.get());

    const auto target = target_for(source, data_dir());
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(data_files(), std::vector<std::string>{path_text(target.filename())}) << "no pending file is left";
    // Read straight from the new database, so the table is compared with what was stored and not
    // with the window's own copy.
    const std::vector<InventoryRow> expected = rows(target);
    ASSERT_GT(expected.size(), 0u);
    EXPECT_EQ(table_lines(), expected);
    EXPECT_EQ(main().loaded.db, std::optional<std::filesystem::path>(target));
    // From here to the end of the test this name hides the counted() function; notice() still
    // calls the function, as it stands outside this scope.
    const std::string counted = notice(imported_count(source, dir_ / "scratch.sqlite"), expected.size());
    // The status line carries the box's sentence followed by the database's path, while the box
    // shows the sentence alone.
    EXPECT_EQ(status_text(main()), counted + " SQLite: " + path_text(target));
    ASSERT_EQ(dialogs_.information.calls.size(), 1u);
    EXPECT_EQ(dialogs_.information.calls[0].title, "Учитавање је завршено");
    EXPECT_EQ(dialogs_.information.calls[0].message, counted);
    EXPECT_TRUE(dialogs_.error.calls.empty());
    expect_idle(main(), "after the load");
}

TEST_F(MainWindowTest, NeitherALongStatusNorTheToolbarHoldTheWindowWide)
{
    // The long folder name makes the source path long, and the two-digit height of the window
    // plays no part: what matters below is the width the status text would ask for.
    const auto source = example("example.iso", "врло-дугачко-име-фасцикле-са-каталогом-библиотеке/katalog.iso");
    dialogs_.open_file.answers = {path_text(source)};
    press(1);
    layout_toolbar(main().toolbar, 1234);
    // Guards the premise: if the status text were short, the minimum width below would hold
    // without showing anything about long texts.
    ASSERT_GT(main().status.line->sizeHint().width(), 400);
    int widest = 0;
    for (QPushButton* button : main().toolbar.buttons) widest = std::max(widest, button->sizeHint().width());
    // The window narrows down to the widest button alone in its row, padding and outer spacing
    // included, and no further: a long status does not hold it wider.
    EXPECT_EQ(main().window->minimumSizeHint().width(), widest + 8 + 16);
    main().window->show();
    // 100 pixels is below the minimum, so the window is expected to stop at the minimum computed
    // above.
    main().window->resize(100, 500);
    // Handling a show or a resize can post further layout events, so the queue is run several
    // times before widths are read.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    EXPECT_EQ(main().toolbar.frame->width(), widest + 8);
    for (QPushButton* button : main().toolbar.buttons) EXPECT_EQ(button->width(), button->sizeHint().width());
    main().window->hide();
}

TEST_F(MainWindowTest, LoadingTheSamePathAgainReplacesItsWorkingDatabase)
{
    const auto source = example("example.iso");
    dialogs_.open_file.answers = {path_text(source), path_text(source)};
    press(1);
    const auto target = target_for(source, data_dir());
    ASSERT_TRUE(std::filesystem::exists(target));
    // Overwrites the working database with text that is no database. The rows read from it after
    // the second press can then only come from a file the load has put in its place.
    write_file(target, "не база");
    press(1);
    // The same source path gives the same database name, so a repeated load must leave one file
    // and not a second beside it.
    EXPECT_EQ(data_files(), std::vector<std::string>{path_text(target.filename())});
    EXPECT_EQ(rows(target), table_lines());
    EXPECT_TRUE(dialogs_.error.calls.empty());
}

TEST_F(MainWindowTest, ACancelledOpenDialogChangesNothing)
{
    // No answer is scripted for the open dialog, which here stands for a cancelled one. The three
    // buttons are the ISO, MST and Excel loads, and their calls are recorded in that order, so
    // index 1 is the MST dialog and index 2 the Excel one.
    for (const int button : {1, 2, 4}) {
        press(button);
        EXPECT_FALSE(main().jobs.busy);
        EXPECT_EQ(status_text(main()), "Изаберите ISO, MST или Excel датотеку.");
    }
    EXPECT_EQ(dialogs_.open_file.calls.size(), 3u);
    EXPECT_EQ(dialogs_.open_file.calls[1].title, "Учитај MST фајл");
    EXPECT_EQ(filters_of(dialogs_.open_file.calls[1]), (Filters{{"MST датотеке", "*.mst"}, {"Све датотеке", "*.*"}}));
    EXPECT_EQ(dialogs_.open_file.calls[2].title, "Учитај Excel фајл");
    EXPECT_EQ(filters_of(dialogs_.open_file.calls[2]),
              (Filters{{"Excel датотеке", "*.xlsx"}, {"Све датотеке", "*.*"}}));
    // The list is empty also when the data folder was never created, so this holds whether or not
    // a cancelled load makes the folder.
    EXPECT_TRUE(data_files().empty());
    EXPECT_TRUE(dialogs_.information.calls.empty());
    EXPECT_TRUE(dialogs_.error.calls.empty());
}

TEST_F(MainWindowTest, AnMstFileLoadsWithTheXrfFileBesideIt)
{
    const auto mst = example("EXAMPLE.MST", "baza/EXAMPLE.MST");
    // The two names differ in the case of their extensions, MST against xrf, so on a
    // case-sensitive file system the lookup has to match more than one spelling.
    example("EXAMPLE.xrf", "baza/EXAMPLE.xrf");
    const auto iso = example("example.iso");
    dialogs_.open_file.answers = {path_text(mst)};
    press(2);
    EXPECT_EQ(dialogs_.open_file.calls.size(), 1u) << "no XRF dialog when the file is beside it";
    const auto target = target_for(mst, data_dir());
    ASSERT_EQ(main().loaded.db, std::optional<std::filesystem::path>(target));
    // The ISO form of the same example is imported directly, without the window, into a database
    // outside the data folder, as a reference for the rows.
    import_iso(iso, dir_ / "iso.sqlite");
    EXPECT_EQ(table_lines(), rows(dir_ / "iso.sqlite")) << "both forms of the example hold the same rows";
    EXPECT_TRUE(dialogs_.error.calls.empty());
}

TEST_F(MainWindowTest, WithoutItsXrfFileTheMstLoadSaysSoAndAsksForIt)
{
    const auto mst = example("EXAMPLE.MST", "baza/EXAMPLE.MST");
    // Another folder and another name, so the lookup beside the master file cannot find it and the
    // window has to ask.
    const auto xrf = example("EXAMPLE.xrf", "kopija/DRUGO.xrf");
    // The answers are used in order: the first dialog asks for the master file, the second for its
    // XRF file.
    dialogs_.open_file.answers = {path_text(mst), path_text(xrf)};
    dialogs_.question.answers = {CHOOSE_XRF};
    press(2);
    ASSERT_EQ(dialogs_.question.calls.size(), 1u);
    EXPECT_EQ(dialogs_.question.calls[0].title, NO_XRF_TITLE);
    EXPECT_EQ(dialogs_.question.calls[0].message,
              "Поред фајла „" + path_text(mst) +
                  "“ није пронађен пратећи XRF фајл; изаберите га у следећем прозору, из исте копије базе.");
    EXPECT_EQ(dialogs_.question.calls[0].choices, std::vector<std::string>{CHOOSE_XRF});
    ASSERT_EQ(dialogs_.open_file.calls.size(), 2u);
    EXPECT_EQ(dialogs_.open_file.calls[1].title, "Изаберите пратећи XRF фајл из исте копије базе");
    EXPECT_EQ(filters_of(dialogs_.open_file.calls[1]), (Filters{{"XRF датотеке", "*.xrf"}, {"Све датотеке", "*.*"}}));
    EXPECT_EQ(dialogs_.open_file.calls[1].initial_path, path_text(mst.parent_path()))
        << "it opens beside the master file";
    EXPECT_EQ(main().loaded.db, std::optional<std::filesystem::path>(target_for(mst, data_dir())));
    EXPECT_FALSE(table_lines().empty());
    EXPECT_TRUE(dialogs_.error.calls.empty());
}

TEST_F(MainWindowTest, CancellingTheXrfBoxOrDialogEndsTheMstLoadAndKeepsTheEarlierTable)
{
    // A catalogue is loaded first, so that there is a table and a database to lose; with an empty
    // window a cancelled load that cleared them would go unnoticed.
    dialogs_.open_file.answers = {path_text(example("example.iso"))};
    press(1);
    const auto lines = table_lines();
    const auto db = main().loaded.db;
    ASSERT_TRUE(db.has_value());
    const auto mst = example("EXAMPLE.MST", "baza/EXAMPLE.MST");
    struct Case {
        const char* what;
        std::deque<std::string> box;
        std::size_t dialogs;  // the open dialogs the load shows: the source's, then the XRF's
    };
    // The first case ends at the question box, so just the source's dialog was shown. The second
    // goes past the box, but the open dialog has one answer, used up by the master file, so the
    // XRF dialog comes back cancelled: two dialogs.
    const Case cases[] = {{"the box cancelled", {""}, 1}, {"the XRF dialog cancelled", {CHOOSE_XRF}, 2}};
    for (const Case& c : cases) {
        // The earlier load and the previous case have recorded calls too; clearing them makes the
        // count below that of this case alone.
        dialogs_.open_file.calls.clear();
        dialogs_.open_file.answers = {path_text(mst)};
        dialogs_.question.answers = c.box;
        press(2);
        EXPECT_EQ(dialogs_.open_file.calls.size(), c.dialogs) << c.what;
        EXPECT_FALSE(main().jobs.busy) << c.what;
        EXPECT_EQ(main().loaded.db, db) << c.what;
        EXPECT_EQ(table_lines(), lines) << c.what;
        EXPECT_EQ(data_files(), std::vector<std::string>{path_text(db->filename())}) << c.what;
        EXPECT_EQ(status_text(main()), "Учитавање је отказано.") << c.what;
        EXPECT_TRUE(dialogs_.error.calls.empty()) << c.what;
    }
}

TEST_F(MainWindowTest, AChosenXrfFileThatIsNotTheMastersIsNamedInTheFailure)
{
    const auto mst = example("EXAMPLE.MST", "baza/EXAMPLE.MST");
    // An ISO file under an XRF name: the dialog's filter would accept it, and the mismatch can be
    // found only by reading the content.
    const auto wrong = example("example.iso", "baza/pogresan.xrf");
    dialogs_.open_file.answers = {path_text(mst), path_text(wrong)};
    dialogs_.question.answers = {CHOOSE_XRF};
    press(2);
    ASSERT_EQ(dialogs_.error.calls.size(), 1u);
    // The failure's sentence names the chosen file; what to do next follows on its own line.
    EXPECT_EQ(dialogs_.error.calls[0].message, "„" + path_text(wrong) +
                                                   "“: XRF фајл је непотпун или не припада овој MST бази.\n"
                                                   "Изаберите XRF фајл из исте копије базе из које је и MST фајл.");
    EXPECT_FALSE(main().loaded.db.has_value());
}

TEST_F(MainWindowTest, AnyOtherFailureOfTheXrfLookupEndsTheLoadInTheErrorBox)
{
    const auto mst = example("EXAMPLE.MST", "baza/EXAMPLE.MST");
    // Stands for a lookup that fails for a reason other than a missing file. A missing XRF file
    // leads to the question box; this error must end the load instead.
    main().operations.find_xrf = [](const std::filesystem::path&) -> std::filesystem::path {
        throw std::runtime_error("Фасцикла базе не може да се прочита.");
    };
    // The second answer is there for an XRF dialog that should not open. If it did open, it would
    // get a file and the count of calls would be 2.
    dialogs_.open_file.answers = {path_text(mst), path_text(mst)};
    press(2);
    EXPECT_EQ(dialogs_.open_file.calls.size(), 1u) << "no XRF dialog for a lookup that could not run";
    ASSERT_EQ(dialogs_.error.calls.size(), 1u);
    // The exception's own text follows a fixed opening that says the job did not finish.
    EXPECT_EQ(dialogs_.error.calls[0].message, "Посао није завршен: Фасцикла базе не може да се прочита.");
    EXPECT_EQ(status_text(main()), "Грешка при обради података.");
    EXPECT_TRUE(data_files().empty());
}

TEST_F(MainWindowTest, ACorrectedWorkbookLoadsAsASourceOfItsOwn)
{
    const auto iso = example("example.iso");
    import_iso(iso, dir_ / "iso.sqlite");
    // The workbook is made by the core export from the example, so the load reads back a file of
    // the kind the application itself writes.
    excel(dir_ / "iso.sqlite", dir_ / "ispravke.xlsx");
    dialogs_.open_file.answers = {path_text(dir_ / "ispravke.xlsx")};
    press(4);
    const auto target = target_for(dir_ / "ispravke.xlsx", data_dir());
    ASSERT_EQ(main().loaded.db, std::optional<std::filesystem::path>(target));
    EXPECT_EQ(table_lines(), rows(target));
    // The number of lines is compared with the exported rows, not with the displayed rows of the
    // ISO database, since the workbook's rows are the source here.
    EXPECT_EQ(table_lines().size(), export_rows(dir_ / "iso.sqlite").size());
    EXPECT_TRUE(dialogs_.error.calls.empty());
    // The notice counts the workbook's rows as rows, not as records.
    const auto shown = static_cast<std::int64_t>(table_lines().size());
    ASSERT_FALSE(dialogs_.information.calls.empty());
    EXPECT_EQ(dialogs_.information.calls.back().message,
              "Из Excel фајла учитано " + counted(shown, ROWS) + ", приказано " + counted(shown, INVENTORY_ROWS) + ".");
}

TEST_F(MainWindowTest, AFailedLoadLeavesTableSortStateDatabaseAndItsFileAsTheyWere)
{
    const auto source = example("example.iso");
    dialogs_.open_file.answers = {path_text(source)};
    press(1);
    // Sorting first gives the table a state other than the one after a load, so a failed load that
    // reset the sort or the order of lines would be caught.
    sort_column(main().table, "naslov", main().jobs.busy);
    const auto lines = table_lines();
    const auto sort_state = main().table.sort_state;
    const auto db = main().loaded.db;
    ASSERT_TRUE(db.has_value());
    // The file's bytes are kept, not just its path: a failed load could leave the name in place
    // and still have changed the content.
    const std::string stored = read_file(*db);

    struct Case {
        std::string what;
        std::function<std::filesystem::path()> source;
    };
    // Each source is made when its case runs, not when the list is built, because the first case
    // overwrites the file that was loaded. That case is the hardest one: its path maps to the
    // database now in use, so the import must not touch that file before it has succeeded.
    const Case cases[] = {
        {"the same source, now damaged",
         [&] {
             write_file(source, "01234not an ISO 2709 record at all");
             return source;
         }},
        {"another source, damaged",
         [&] {
             write_file(dir_ / "ostecen.iso", "99999");
             return dir_ / "ostecen.iso";
         }},
        {"a source that is gone", [&] { return dir_ / "nema.iso"; }},
    };
    std::size_t errors = 0;
    for (const Case& c : cases) {
        dialogs_.open_file.answers = {path_text(c.source())};
        press(1);
        // The recorded error boxes add up over the cases, so the expected total goes 1, 2, 3: one
        // box for each failure and no more. This also makes back() below the box of the current
        // case.
        ASSERT_EQ(dialogs_.error.calls.size(), ++errors) << c.what;
        EXPECT_EQ(dialogs_.error.calls.back().title, "Грешка");
        EXPECT_FALSE(dialogs_.error.calls.back().message.empty());
        // The advice about where reading stopped fits a damaged file; a source that is gone has no
        // such place, so that case is left out.
        if (c.what.ends_with("damaged")) {
            // What to do next, on a line of its own after the reader's sentence.
            EXPECT_NE(dialogs_.error.calls.back().message.find("\nЧитање је стало на наведеном месту"),
                      std::string::npos)
                << dialogs_.error.calls.back().message;
        }
        EXPECT_EQ(status_text(main()), "Грешка при обради података.") << c.what;
        EXPECT_EQ(table_lines(), lines) << c.what;
        EXPECT_EQ(main().table.sort_state, sort_state) << c.what;
        EXPECT_EQ(main().loaded.db, db) << c.what;
        EXPECT_EQ(read_file(*db), stored) << c.what;
        EXPECT_EQ(data_files(), std::vector<std::string>{path_text(db->filename())})
            << c.what << ": no pending file left";
        expect_idle(main(), c.what);
    }
}

TEST_F(MainWindowTest, AnExportBeforeAnyLoadFailsWithItsSentence)
{
    // Button 3 exports the workbook and button 5 the book. Both must refuse before a save dialog
    // opens, so nobody picks a file name in vain.
    for (const int button : {3, 5}) {
        press(button);
        ASSERT_FALSE(dialogs_.error.calls.empty());
        EXPECT_EQ(dialogs_.error.calls.back().message, "Прво учитајте ISO, MST или Excel фајл.");
        EXPECT_EQ(status_text(main()), "Грешка при обради података.");
    }
    EXPECT_EQ(dialogs_.error.calls.size(), 2u);
    EXPECT_TRUE(dialogs_.save_file.calls.empty());
}

TEST_F(MainWindowTest, ExportsWriteTheWorkbookAndTheBookAtTheChosenPath)
{
    dialogs_.open_file.answers = {path_text(example("example.iso"))};
    press(1);
    // The book asks for its print options through this hook, which must be set before button 5 is
    // pressed; here it answers with the default options.
    main().choose_pdf_range = [] { return std::optional<PrintOptions>(PrintOptions{}); };
    struct Case {
        int button;
        std::string file;
        std::string extension;
        std::string filter_label;
        std::string magic;
        std::size_t boxes;  // the book's check tells of the example's findings first
    };
    // The last text is what the written file must begin with: an xlsx workbook is a ZIP archive,
    // which starts with PK, and a PDF starts with %PDF. This tells a real export from an empty or
    // misnamed file.
    const Case cases[] = {
        {3, "извоз.xlsx", ".xlsx", ".XLSX", "PK", 1},
        {5, "књига.pdf", ".pdf", ".PDF", "%PDF", 2},
    };
    for (const Case& c : cases) {
        const std::string target = path_text(dir_ / c.file);
        dialogs_.save_file.answers = {target};
        // The boxes so far are counted, since the load has already shown one. The workbook brings
        // the total from 1 to 2; the book then starts at 2 and ends at 4, with its check at index
        // 2 and the closing box at index 3.
        const std::size_t informed = dialogs_.information.calls.size();
        press(c.button);
        const NativeDialogOptions& asked = dialogs_.save_file.calls.back();
        EXPECT_EQ(asked.title, "Сачувај извоз");
        EXPECT_EQ(asked.default_extension, c.extension);
        EXPECT_EQ(filters_of(asked), (Filters{{c.filter_label, "*" + c.extension}}));
        // The dialog's answer is UTF-8 text, so it is turned back into a path with utf8_path; the
        // Cyrillic names could otherwise be misread on some systems.
        ASSERT_TRUE(std::filesystem::exists(utf8_path(target))) << c.file;
        EXPECT_EQ(read_file(utf8_path(target)).substr(0, c.magic.size()), c.magic);
        EXPECT_EQ(status_text(main()), "Сачувано: " + target);
        ASSERT_EQ(dialogs_.information.calls.size(), informed + c.boxes);
        if (c.boxes == 2) {
            EXPECT_EQ(dialogs_.information.calls[informed].title, "Провера пре штампе");
        }
        EXPECT_EQ(dialogs_.information.calls.back().title, "Извоз је завршен");
        EXPECT_EQ(dialogs_.information.calls.back().message, "Сачувано: " + target);
        expect_idle(main(), c.file);
    }
    EXPECT_TRUE(dialogs_.error.calls.empty());
}

TEST_F(MainWindowTest, ABookWithoutItsPrintOptionsDialogFailsInsteadOfPrintingEverything)
{
    dialogs_.open_file.answers = {path_text(example("example.iso"))};
    press(1);
    bool printed = false;
    // Records whether printing was reached and writes nothing, so the test can tell a refused
    // export from one that printed with default options. choose_pdf_range is deliberately not set
    // here.
    main().operations.pdf = [&](const std::filesystem::path&, const std::filesystem::path&, const PrintOptions&,
                                const ProgressCallback&) {
        printed = true;
        return BookWritten{};
    };
    press(5);
    ASSERT_EQ(dialogs_.error.calls.size(), 1u);
    EXPECT_NE(dialogs_.error.calls[0].message.find("прозор опција штампе"), std::string::npos)
        << dialogs_.error.calls[0].message;
    EXPECT_TRUE(dialogs_.save_file.calls.empty());
    EXPECT_FALSE(printed);
}

TEST_F(MainWindowTest, CancelledExportsWriteNothing)
{
    dialogs_.open_file.answers = {path_text(example("example.iso"))};
    press(1);
    const std::string status = status_text(main());
    // No answer is scripted for the save dialog, so the workbook's export is cancelled there. This
    // is the one save dialog counted below.
    press(3);
    bool asked_for_options = false;
    // An empty optional means that the options step was cancelled, which is different from
    // PrintOptions{}, a confirmed choice of the defaults.
    main().choose_pdf_range = [&] {
        asked_for_options = true;
        return std::optional<PrintOptions>();
    };
    press(5);
    EXPECT_TRUE(asked_for_options);
    EXPECT_EQ(dialogs_.save_file.calls.size(), 1u) << "a cancelled print options step asks for no file";
    EXPECT_EQ(status_text(main()), status);
    EXPECT_TRUE(dialogs_.error.calls.empty());
}

TEST_F(MainWindowTest, TheBookIsPrintedWithTheChosenOptions)
{
    dialogs_.open_file.answers = {path_text(example("example.iso"))};
    press(1);
    std::optional<PrintOptions> used;
    // The real printing is replaced by a lambda that keeps the options it is given, so they can be
    // compared without reading a PDF.
    main().operations.pdf = [&](const std::filesystem::path&, const std::filesystem::path&, const PrintOptions& options,
                                const ProgressCallback&) {
        used = options;
        return BookWritten{};
    };
    // A text, a flag and an enum value are set, so that options of different kinds are followed
    // from the dialog to the print operation.
    PrintOptions chosen;
    chosen.first = "5";
    chosen.show_summary = false;
    chosen.page_position = PagePosition::Right;
    main().choose_pdf_range = [&] { return std::optional<PrintOptions>(chosen); };
    dialogs_.save_file.answers = {path_text(dir_ / "k.pdf")};
    press(5);
    ASSERT_TRUE(used.has_value());
    EXPECT_EQ(used->first, std::optional<std::string>("5"));
    EXPECT_FALSE(used->show_summary);
    EXPECT_EQ(used->page_position, PagePosition::Right);
}

TEST_F(MainWindowTest, AFailedExportIsReportedAndTheWindowGoesOn)
{
    dialogs_.open_file.answers = {path_text(example("example.iso"))};
    press(1);
    // The folder is never created, so the file cannot be opened for writing and the export fails
    // after the save dialog, inside the job.
    dialogs_.save_file.answers = {path_text(dir_ / "nema-fascikle" / "x.xlsx")};
    press(3);
    ASSERT_EQ(dialogs_.error.calls.size(), 1u);
    EXPECT_EQ(dialogs_.error.calls[0].title, "Грешка");
    EXPECT_EQ(status_text(main()), "Грешка при обради података.");
    expect_idle(main(), "after the failed export");
    EXPECT_TRUE(main().loaded.db.has_value()) << "an export changes no working database";
}

TEST_F(MainWindowTest, WhileAJobRunsTheWindowIsBusyAndIgnoresButtonsAndHeadings)
{
    std::promise<void> gate;
    // The import waits on this until the test opens the gate, which holds the job in its running
    // state for as long as the checks need. A shared_future can be copied along with the lambda,
    // where a plain future could only be moved.
    std::shared_future<void> opened = gate.get_future().share();
    main().operations.import_iso = [opened](const std::filesystem::path& source, const std::filesystem::path& db,
                                            const ProgressCallback&) {
        opened.wait();
        return import_iso(source, db);
    };
    // Two answers, though one dialog is expected: a second load wrongly started while busy would
    // find a file and be seen in the count.
    dialogs_.open_file.answers = {path_text(example("example.iso")), path_text(example("example.iso"))};
    press_without_waiting(1);
    ASSERT_TRUE(main().jobs.busy);
    for (QPushButton* button : main().toolbar.buttons) EXPECT_FALSE(button->isEnabled());
    // The find is disabled and looks it, its label greyed with the field.
    EXPECT_FALSE(main().find.field->isEnabled());
    EXPECT_FALSE(main().find.label->isEnabled());
    EXPECT_EQ(main().window->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(status_text(main()), "Радим ...");
    // The busy text moves with the clock: after 400 milliseconds the three dots start again from
    // one.
    clock_.advance(400);
    EXPECT_EQ(status_text(main()), "Радим .");
    for (int button = 1; button <= 7; ++button) press_without_waiting(button);
    // Clicking a disabled button does nothing in Qt, so the clicks above test the buttons alone.
    // This call goes round them and shows that the jobs themselves refuse a second action while
    // busy.
    run(main().jobs, [&] { load(load_parts(main()), SourceKind::Iso); });
    EXPECT_EQ(dialogs_.open_file.calls.size(), 1u) << "no action runs while busy";
    // The signal is emitted directly, as a click on the title's heading would do, and must leave
    // both the sort state and the indicator untouched.
    emit main().table.view->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(main().table.sort_state, SortState{});
    EXPECT_FALSE(main().table.view->horizontalHeader()->isSortIndicatorShown());
    // The gate must be opened before the job is run to its end; the other way round the import
    // would wait for a signal that cannot come.
    gate.set_value();
    run_job_to_end(main().jobs, clock_);
    expect_idle(main(), "after the job");
    EXPECT_FALSE(table_lines().empty());
}

TEST_F(MainWindowTest, AfterAJobTheKeyboardFocusIsBackOnTheButtonThatStartedIt)
{
    // Disabling the buttons for the job moves the focus into the table; the keyboard must go on
    // from the button once the job has ended.
    main().window->show();
    QApplication::setActiveWindow(main().window.get());
    // The load comes first because the export of button 3 needs a loaded database. The answers for
    // both dialogs are set anew in each round, and each button uses its own.
    for (const int button : {1, 3}) {
        main().toolbar.buttons[static_cast<std::size_t>(button - 1)]->setFocus();
        ASSERT_EQ(main().window->focusWidget(), main().toolbar.buttons[static_cast<std::size_t>(button - 1)]);
        dialogs_.open_file.answers = {path_text(example("example.iso"))};
        dialogs_.save_file.answers = {path_text(dir_ / "ispravke.xlsx")};
        press(button);
        EXPECT_EQ(main().window->focusWidget(), main().toolbar.buttons[static_cast<std::size_t>(button - 1)])
            << "after button " << button;
    }
    // Shows that the second round really exported; a press that did nothing would also have left
    // the focus on its button.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "ispravke.xlsx"));
    main().window->hide();
}

TEST_F(MainWindowTest, ATableFillsInChunksOfOneHundredFifty)
{
    struct Case {
        std::size_t rows;
        std::vector<std::size_t> after_each_step;  // lines after the first poll, then after each 1 ms
    };
    // With 301 rows the poll that picks up the result adds 150, the next millisecond makes 300 and
    // the one after that 301. Exactly 150 rows fit in one chunk and need no further step, and an
    // empty result ends the job at the poll itself.
    const Case cases[] = {
        {0, {0}},
        {150, {150}},
        {151, {150, 151}},
        {301, {150, 300, 301}},
    };
    const auto source = example("example.iso");
    for (const Case& c : cases) {
        main().operations.rows = [n = c.rows](const std::filesystem::path&) {
            DisplayedRows rows;
            for (std::size_t i = 0; i < n; ++i) rows.rows.push_back(numbered_row(i));
            return rows;
        };
        dialogs_.open_file.answers = {path_text(source)};
        press_without_waiting(1);
        // The worker must have finished before the clock moves. Otherwise the poll could find the
        // job still running, and the steps counted below would start one poll later.
        wait_for_job_threads(main().jobs);
        clock_.advance(POLL_MILLISECONDS);
        for (std::size_t step = 0; step < c.after_each_step.size(); ++step) {
            if (step > 0) clock_.advance(1);
            EXPECT_EQ(main().table.model->rowCount(), static_cast<int>(c.after_each_step[step]))
                << c.rows << " step " << step;
            const bool last = step + 1 == c.after_each_step.size();
            // The job counts as running until its last chunk is in the table, not just until the
            // worker is done.
            EXPECT_EQ(main().jobs.busy, !last) << c.rows << " step " << step;
        }
        // rfind from position 0 with the result 0 means that the status starts with the notice;
        // the database's path follows it and is not compared here.
        EXPECT_EQ(status_text(main()).rfind(notice(imported_count(source, dir_ / "n.sqlite"), c.rows), 0), 0u)
            << status_text(main());
        // Each fiftieth row is enough to see a lost or shifted chunk: for 301 rows it includes 150
        // and 300, the first rows of the second and third chunk.
        for (std::size_t i = 0; i < c.rows; i += 50) EXPECT_EQ(table_lines()[i], numbered_row(i));
    }
    EXPECT_TRUE(dialogs_.error.calls.empty());
}

TEST_F(MainWindowTest, TheWorkingDatabaseSwitchesOnlyWithTheLastChunk)
{
    // The two loads use different file names and so different databases. With one name the path
    // would be the same before and after, and the switch could not be seen.
    const auto first = example("example.iso", "prvi.iso");
    dialogs_.open_file.answers = {path_text(first)};
    press(1);
    const auto db = main().loaded.db;
    main().operations.rows = [](const std::filesystem::path&) {
        DisplayedRows rows;
        // 151 is the smallest number of rows that needs a second chunk, which leaves one moment
        // when the table is partly filled.
        for (std::size_t i = 0; i < 151; ++i) rows.rows.push_back(numbered_row(i));
        return rows;
    };
    dialogs_.open_file.answers = {path_text(example("example.iso", "drugi.iso"))};
    press_without_waiting(1);
    wait_for_job_threads(main().jobs);
    clock_.advance(POLL_MILLISECONDS);
    EXPECT_EQ(main().table.model->rowCount(), 150);
    EXPECT_EQ(main().loaded.db, db) << "still the previous database while the table fills";
    clock_.advance(1);
    EXPECT_NE(main().loaded.db, db);
}

TEST_F(MainWindowTest, AFailingCompletionIsReported)
{
    // The import and the filling of the table succeed; it is the information box at the end that
    // throws. That error must still reach the error box and must not leave the window busy.
    dialogs_.information.fails = true;
    dialogs_.open_file.answers = {path_text(example("example.iso"))};
    press(1);
    ASSERT_EQ(dialogs_.error.calls.size(), 1u);
    EXPECT_EQ(dialogs_.error.calls[0].message, "Посао није завршен: the dialog failed.");
    EXPECT_EQ(status_text(main()), "Грешка при обради података.");
    expect_idle(main(), "after the failed completion");
}

TEST_F(MainWindowTest, ClicksOnOneHeadingSortAscendingDescendingAscending)
{
    dialogs_.open_file.answers = {path_text(example("example.iso"))};
    press(1);
    QHeaderView* header = main().table.view->horizontalHeader();
    const int naslov = 3;
    std::vector<std::vector<InventoryRow>> orders;
    // The expected direction after each of the three clicks: ascending, descending, ascending
    // again.
    for (const bool descending : {false, true, false}) {
        emit header->sectionClicked(naslov);
        EXPECT_EQ(main().table.sort_state, (SortState{"naslov", descending}));
        EXPECT_TRUE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sortIndicatorSection(), naslov);
        EXPECT_EQ(header->sortIndicatorOrder(), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        orders.push_back(table_lines());
    }
    // The third click must bring back exactly the first order, ties included, while the second
    // must differ, or the clicks would not have sorted at all.
    EXPECT_EQ(orders[0], orders[2]);
    EXPECT_NE(orders[0], orders[1]);
    emit header->sectionClicked(0);
    EXPECT_EQ(main().table.sort_state, (SortState{"broj", false})) << "another heading sorts ascending";
    // The second click on this heading leaves the sort descending, so the load below has a state
    // to reset that differs from the default in both column and direction.
    emit header->sectionClicked(0);
    EXPECT_EQ(main().table.sort_state, (SortState{"broj", true}));
    dialogs_.open_file.answers = {path_text(example("example.iso"))};
    press(1);
    EXPECT_EQ(main().table.sort_state, SortState{}) << "a load resets the sort";
    EXPECT_FALSE(header->isSortIndicatorShown());
    emit header->sectionClicked(0);
    EXPECT_EQ(main().table.sort_state, (SortState{"broj", false})) << "the first click after a load sorts ascending";
}

TEST_F(MainWindowTest, TheHelpButtonsAskForTheirWindows)
{
    std::vector<HelpKind> asked;
    // The hook records which window was asked for instead of opening it, so the test checks just
    // the link between button and help kind, in the order of the presses.
    main().show_help = [&](HelpKind kind) { asked.push_back(kind); };
    press(6);
    press(7);
    EXPECT_EQ(asked, (std::vector<HelpKind>{HelpKind::Instructions, HelpKind::About}));
}

}  // namespace
}  // namespace ledvora::test

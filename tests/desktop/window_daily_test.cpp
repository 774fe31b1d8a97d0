// The window for every day: rows copied for a spreadsheet, the keyboard's way through the window
// and back after every dialog, the layout kept and fitted to the screen, the folders the open
// dialogs start in, and the catalogue named whatever the status says.
#include "desktop/common/qt_text.hpp"
#include "desktop/common/row_copy.hpp"
#include "desktop/load_flow.hpp"
#include "desktop/placement/native_dialogs.hpp"
#include "desktop/placement/screen_fit.hpp"
#include "desktop/settings/dialog_folders.hpp"
#include "desktop/settings/ui_settings.hpp"
#include "desktop/window_layout.hpp"
#include "main_window_fixture.hpp"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <thread>

namespace ledvora::test {
namespace {

std::string status_text(MainWindow& main)
{
    return utf8_text(main.status.line->text());
}

// Alt with a letter key, as a keyboard layout of that script sends it.
void press_alt(QWidget* window, int key)
{
    // The text sent with the key is made from the key itself: 0x0423 goes with "у" and Qt::Key_U
    // with "u". So key must be the code point of a capital letter; special keys such as
    // Qt::Key_Escape lie beyond what one QChar holds.
    QTest::sendKeyEvent(QTest::Click, window, static_cast<Qt::Key>(key), QString(QChar(key)).toLower(),
                        Qt::AltModifier);
}

std::string clipboard_text()
{
    return utf8_text(QApplication::clipboard()->text());
}

// The expected clipboard text is built with append_copied_line, the function whose quoting and
// line ends are pinned by literal values in the CopiedCell test below. A change of the copied
// format should therefore show there first; the clipboard tests then tell only which rows and
// cells were taken, and in which order.
class WindowDailyTest : public MainWindowTest {
protected:
    // The answer must be set before the button is pressed, because the press opens the file dialog
    // and the dialog takes its path from there. The check needs a function returning void, since a
    // failing ASSERT leaves by a plain return.
    void load_example()
    {
        dialogs_.open_file.answers = {path_text(example("example.iso"))};
        press(1);
        ASSERT_TRUE(main().loaded.db.has_value());
    }
    // QApplication::focusWidget() is null while no window of the program is active, so the tests
    // of focus and keys wait for activation here, not just for the window to be visible.
    void show_window()
    {
        main().window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main().window.get()));
    }
    std::string copied_line(const InventoryRow& row) const
    {
        std::string line;
        append_copied_line(line, std::span<const std::string>(row));
        return line;
    }
    std::string label_line() const
    {
        std::string line;
        append_copied_line(line, std::span<const std::string_view>(LABELS));
        return line;
    }
};

// A cell is quoted when it begins with a quotation mark or holds a tab or a line break. Only then
// are the marks inside doubled: "Наслов" with its own marks comes out between three marks on
// either side, while 12 "а" 3 stays as it is because its marks are not at the start.
TEST(CopiedCell, QuotedOnlyWhereASpreadsheetWouldReadItOtherwise)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"Андрић Иво", "Андрић Иво"},
        {"12 \"а\" 3", "12 \"а\" 3"},  // a quotation mark inside is kept as it is
        {"\"Наслов\"", "\"\"\"Наслов\"\"\""},
        {"два\tдела", "\"два\tдела\""},
        {"ред\nред", "\"ред\nред\""},
        {"ред\r\nред \"x\"", "\"ред\r\nред \"\"x\"\"\""},
    };
    for (const auto& [cell, copied] : cases) EXPECT_EQ(copied_cell(cell), copied) << cell;
    std::string line;
    // Three cells in one line: the empty one leaves two tabs next to each other, so the columns
    // after it keep their places, and the one with a tab inside is quoted. The line ends with a
    // single line feed and has no tab after its last cell.
    append_copied_line(line, std::span<const std::string>(std::vector<std::string>{"a", "", "b\tc"}));
    EXPECT_EQ(line, "a\t\t\"b\tc\"\n");
}

TEST_F(WindowDailyTest, CtrlCCopiesTheSelectedRowsUnderTheirLabelsAndOneCellAlone)
{
    load_example();
    show_window();
    QTableView* view = main().table.view;
    const InventoryTableModel& model = *main().table.model;
    view->setFocus();
    // The column matters as much as the row: with one row selected the copy is the current cell
    // alone, without labels, so the title column is chosen to have a known text to compare.
    view->setCurrentIndex(model.index(1, static_cast<int>(NASLOV)));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard_text(), model.shown_line(1)[NASLOV]) << "one row: the current cell alone";

    // Shift with the down arrow extends the selection from row 1 to rows 2 and 3. With more than
    // one row selected the copy changes its form: the line of labels first, then three whole rows.
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard_text(), label_line() + copied_line(model.shown_line(1)) + copied_line(model.shown_line(2)) +
                                    copied_line(model.shown_line(3)));

    // The rows found, all of them with Ctrl+A, in the order the table shows them.
    main().find.field->setText(qt_text("ćosić"));
    sort_column(main().table, "naslov", main().jobs.busy);
    sort_column(main().table, "naslov", main().jobs.busy);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // The expected rows are read through shown_line in the model's shown order, so the copy has to
    // follow both the search and the sorting, not the order in which the rows are stored.
    std::string expected = label_line();
    for (std::size_t i = 0; i < model.shown_count(); ++i) expected += copied_line(model.shown_line(i));
    // Both sides of the comparison below come from the same model and would agree even if the
    // search had left the whole table in view. The fixed count proves that the search did narrow
    // it.
    EXPECT_EQ(model.shown_count(), 34u);
    EXPECT_EQ(clipboard_text(), expected);
}

TEST_F(WindowDailyTest, TheRecordWindowCopiesItsSelectedLinesTheSameWay)
{
    load_example();
    show_row_record(record_parts(main()), 0);
    RecordWindow* record = main().record_window;
    ASSERT_NE(record, nullptr);
    QTreeWidget* lines = record->lines;
    ASSERT_GE(lines->topLevelItemCount(), 3);
    lines->clearSelection();
    // Item and column are set together, so exactly one line is selected and its cell in column 3
    // is the current one. That is the case in which the cell is copied alone.
    lines->setCurrentItem(lines->topLevelItem(2), 3);
    QTest::keyClick(lines, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard_text(), utf8_text(lines->topLevelItem(2)->text(3)));

    lines->clearSelection();
    lines->topLevelItem(2)->setSelected(true);
    lines->topLevelItem(0)->setSelected(true);
    QTest::keyClick(lines, Qt::Key_C, Qt::ControlModifier);
    // Joins the texts of an item across the window's columns, as a copied line should have them.
    // The header item is a QTreeWidgetItem too, so the headings go through the same lambda.
    const auto line = [&](const QTreeWidgetItem* item) {
        std::vector<std::string> texts;
        for (int c = 0; c < lines->columnCount(); ++c) texts.push_back(utf8_text(item->text(c)));
        std::string copied;
        append_copied_line(copied, std::span<const std::string>(texts));
        return copied;
    };
    EXPECT_EQ(clipboard_text(), line(lines->headerItem()) + line(lines->topLevelItem(0)) + line(lines->topLevelItem(2)))
        << "in the window's order, under the headings";
    // The comparison above takes the headings from the window itself and would accept any wording.
    // This one fixes their words and order.
    EXPECT_TRUE(clipboard_text().starts_with("Поље\tПонављање\tПотпоље\tСадржај\n"));
    record->close();
}

TEST_F(WindowDailyTest, AWorkbookRowIsNamedAsExcelNumbersIt)
{
    load_example();
    const std::filesystem::path workbook = dir_ / "ispravke.xlsx";
    // The workbook is written from the catalogue already loaded, so its rows are known, and is
    // then opened through the dialog like a user's file. The export has to come before the press,
    // which reads that file.
    main().operations.excel(*main().loaded.db, workbook, {});
    dialogs_.open_file.answers = {path_text(workbook)};
    press(4);
    // The first stored row stands in the sheet's second row, under the labels.
    const std::int64_t id = *main().table.model->shown_record_id(0);
    show_row_record(record_parts(main()), 0);
    ASSERT_NE(main().record_window, nullptr);
    // The heading holds more than this phrase, so it is searched for and not compared whole. The
    // number is one more than the record's id, because the labels take the sheet's first row: id 1
    // is named as row 2.
    EXPECT_NE(utf8_text(main().record_window->heading->text())
                  .find("вредности реда " + std::to_string(id + 1) + " тог фајла"),
              std::string::npos)
        << utf8_text(main().record_window->heading->text());
    main().record_window->close();
}

TEST_F(WindowDailyTest, AfterADialogTheWindowThatOwnedItHasTheKeyboardWhereItWas)
{
    show_window();
    main().find.field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), main().find.field);
    // A dialog that leaves another window active, as a cancelled file dialog under Wine does.
    QWidget stranger;
    // Stands in for the native dialog. It waits until the other window is really active, so the
    // keyboard has left the main window before the call returns, and gives back an empty path, as
    // a cancelled dialog does.
    const auto steal = [&](const NativeDialogOptions&) -> std::string {
        stranger.show();
        stranger.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&stranger));
        return {};
    };
    struct Case {
        const char* what;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"an open dialog cancelled", [&] { centered_native_dialog(main().window.get(), steal, {}); }},
        {"a dialog that fails",
         [&] {
             // The exception has to reach the caller unchanged, and the window and its focus have
             // to be given back on that way out as well. The loop below checks both cases alike.
             EXPECT_THROW(centered_native_dialog(main().window.get(),
                                                 [&](const NativeDialogOptions& options) -> std::string {
                                                     steal(options);
                                                     throw std::runtime_error("дијалог");
                                                 },
                                                 {}),
                          std::runtime_error);
         }},
    };
    for (const Case& c : cases) {
        c.ask();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main().window.get())) << c.what;
        EXPECT_EQ(QApplication::focusWidget(), main().find.field) << c.what;
        // The other window is hidden again so that the next case starts with the main window
        // active and the focus in the find field, as the first one did.
        stranger.hide();
    }
}

TEST_F(WindowDailyTest, AltUAndAltAOpenTheHelpWithEitherLayoutAndAltRTheKeptCatalogues)
{
    std::vector<HelpKind> shown;
    // A recorder takes the place of the real function, so no help window opens and takes the
    // keyboard from the main window between the keys. Comparing the whole list with one entry
    // catches a shortcut that fires twice as well as one that does not fire.
    main().show_help = [&](HelpKind kind) { shown.push_back(kind); };
    show_window();
    struct Case {
        int key;
        std::vector<HelpKind> opened;
    };
    // Qt's keys for letters are their capitals' code points: У is U+0423, А U+0410.
    const Case cases[] = {
        {Qt::Key_U, {HelpKind::Instructions}},
        {0x0423, {HelpKind::Instructions}},
        {Qt::Key_A, {HelpKind::About}},
        {0x0410, {HelpKind::About}},
    };
    for (const Case& c : cases) {
        shown.clear();
        press_alt(main().window.get(), c.key);
        EXPECT_EQ(shown, c.opened) << std::hex << c.key << ": once, neither never nor twice";
    }
    load_example();
    // The area is put back on the table page before either key, since otherwise the second key
    // would find the other page already open and pass without doing anything.
    for (const int key : {static_cast<int>(Qt::Key_R), 0x0420}) {
        main().table_area->setCurrentWidget(main().table_page);
        press_alt(main().window.get(), key);
        EXPECT_EQ(main().table_area->currentWidget(), main().kept.page) << std::hex << key;
    }
    // The check's В stands on the Latin V.
    main().table_area->setCurrentWidget(main().table_page);
    int checks = 0;
    // The check is replaced by a counter that finds nothing, so only the number of starts is
    // tested and no file is read.
    main().operations.check = [&checks](const std::filesystem::path&, const ProgressCallback&) {
        ++checks;
        return std::vector<Finding>{};
    };
    for (const int key : {static_cast<int>(Qt::Key_V), 0x0412}) {
        // The counter runs on from one key to the next, so its value is taken before the press and
        // compared with the value after it. The job is run to its end first; the count is read
        // only when the check has finished.
        const int before = checks;
        press_alt(main().window.get(), key);
        run_job_to_end(main().jobs, clock_);
        EXPECT_EQ(checks, before + 1) << std::hex << key << ": once, neither never nor twice";
    }
}

TEST_F(WindowDailyTest, TabGoesFromTheToolbarToTheFindIntoTheTableAndCtrlTabLeavesIt)
{
    load_example();
    show_window();
    // The start is the third button, neither the first nor the last. One Tab from there must reach
    // the find field and not the fourth button: for Tab the toolbar is a single stop, and the
    // arrows move within it.
    QPushButton* export_button = main().toolbar.buttons[2];
    export_button->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), main().find.field);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), main().table.view);
    // Inside the table Tab goes from cell to cell.
    main().table.view->setCurrentIndex(main().table.model->index(0, 0));
    QTest::keyClick(main().table.view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), main().table.view);
    EXPECT_EQ(main().table.view->currentIndex().column(), 1);
    // Tab is taken by the table for its cells, so Ctrl+Tab is the way out forwards, round to the
    // first button, and Ctrl+Shift+Tab the way back to the find field. Qt reports Tab with Shift
    // as Key_Backtab, which is why that key is sent below.
    QTest::keyClick(main().table.view, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), main().toolbar.buttons[0]);
    main().table.view->setFocus();
    QTest::keyClick(main().table.view, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), main().find.field);
    // The arrows still go from button to button.
    export_button->setFocus();
    QTest::keyClick(export_button, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), main().toolbar.buttons[3]);
}

TEST_F(WindowDailyTest, TheStatusAreaNamesTheCatalogueAfterAFailureAndAStop)
{
    EXPECT_TRUE(main().status.catalogue->isHidden()) << "nothing loaded";
    load_example();
    EXPECT_FALSE(main().status.catalogue->isHidden());
    EXPECT_EQ(utf8_text(main().status.catalogue->text()), "Каталог: example.iso");
    EXPECT_EQ(utf8_text(main().status.catalogue->toolTip()), path_text(dir_ / "example.iso"));

    // No file of this name has been made in the test's folder, so the load fails. The earlier
    // catalogue is still the one loaded and must still be named.
    dialogs_.open_file.answers = {path_text(dir_ / "nema.iso")};
    press(1);
    EXPECT_EQ(status_text(main()), FAILURE_STATUS);
    EXPECT_EQ(utf8_text(main().status.catalogue->text()), "Каталог: example.iso") << "after an error";

    // This import has no end of its own: the loop is left only when progress throws, which is how
    // a stop reaches it. The short sleep keeps it from running at full speed meanwhile.
    main().operations.import_iso = [](const auto&, const auto&, const ProgressCallback& progress) -> std::int64_t {
        for (std::int64_t read = 1;; ++read) {
            progress({read, 0.5});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // The second file has another name, so a label changed too early, at the start of the import,
    // would read drugi.iso and be caught.
    dialogs_.open_file.answers = {path_text(example("example.iso", "drugi.iso"))};
    // The press must not wait for the job, because the import goes on until the stop button is
    // clicked on the next line.
    press_without_waiting(1);
    main().status.stop_button->click();
    run_job_to_end(main().jobs, clock_);
    EXPECT_EQ(status_text(main()), CANCELLED_STATUS);
    EXPECT_EQ(utf8_text(main().status.catalogue->text()), "Каталог: example.iso") << "after a stop";
}

TEST_F(WindowDailyTest, OpenDialogsStartInTheLastSourcesFolderElseInDocuments)
{
    const std::filesystem::path documents =
        utf8_path(utf8_text(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    const std::filesystem::path home = utf8_path(utf8_text(QDir::homePath()));
    // The expected folder is worked out from the machine the test runs on: the documents folder
    // where it exists, else the home folder. A bare test machine may have no documents folder.
    const std::filesystem::path fallback = std::filesystem::is_directory(documents) ? documents : home;
    press(1);
    ASSERT_EQ(dialogs_.open_file.calls.size(), 1u);
    EXPECT_EQ(dialogs_.open_file.calls[0].initial_path, path_text(fallback)) << "never the working folder";

    dialogs_.open_file.answers = {path_text(example("example.iso", "katalozi/2026/katalog.iso"))};
    press(1);
    // The two presses before this are calls[0] and calls[1], so these three are calls[2] to
    // calls[4], the range of the loop below. Buttons 1, 2 and 4 must all start in the folder of
    // the file chosen last.
    for (const int button : {1, 2, 4}) press(button);
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(dialogs_.open_file.calls[i].initial_path, path_text(dir_ / "katalozi" / "2026")) << i;
    }
    // What is kept is the folder, without the name of the file that was chosen in it.
    EXPECT_EQ(remembered_folder(data_dir(), SOURCE_FOLDER_KEY), path_text(dir_ / "katalozi" / "2026"));

    // A folder that is gone since: the fallback again.
    std::filesystem::remove_all(dir_ / "katalozi");
    EXPECT_EQ(open_dialog_folder(data_dir()), fallback);
}

// The screen as the tests' platform gives it (any size: ctest also runs these on small ones).
QRect available_area()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The rectangles are contents, without the frame. Too large: the width is 1366 - 2 - 2 = 1362 and
// the height 688 - 30 - 4 = 654, placed at x 0 + 2 and y 40 + 30 = 70. Off the edges: the size
// stays, x becomes 1366 - 2 - 400 = 964 and y 40 + 688 - 4 - 300 = 424.
TEST(ScreenFit, AWindowIsShrunkToTheAreaAndMovedWithinItFrameIncluded)
{
    const FrameMargins frame{2, 30, 2, 4};
    const ScreenRect area{0, 40, 1366, 688};
    struct Case {
        const char* what;
        ScreenRect content;
        ScreenRect fitted;
    };
    const Case cases[] = {
        {"inside: as it is", {100, 100, 800, 500}, {100, 100, 800, 500}},
        {"too large: the area less the frame", {-50, 0, 1874, 854}, {2, 70, 1362, 654}},
        {"off the right and bottom edges", {1200, 600, 400, 300}, {964, 424, 400, 300}},
        {"on a screen to the left", {-1700, 100, 800, 500}, {2, 100, 800, 500}},
        {"title bar above the area", {300, 45, 800, 500}, {300, 70, 800, 500}},
    };
    for (const Case& c : cases) {
        const ScreenRect got = fitted_content(c.content, frame, area);
        EXPECT_EQ((std::array{got.x, got.y, got.width, got.height}),
                  (std::array{c.fitted.x, c.fitted.y, c.fitted.width, c.fitted.height}))
            << c.what;
    }
    // Centred with its frame, then given as content: (1920 - 1254) / 2 = 333, plus 2 on the left,
    // is 335; (1040 - 604) / 2 = 218, plus 30 for the title bar, is 248.
    const ScreenRect centred = centred_in(1250, 570, frame, {0, 0, 1920, 1040});
    EXPECT_EQ((std::array{centred.x, centred.y, centred.width, centred.height}),
              (std::array<std::int64_t, 4>{335, 248, 1250, 570}));
}

TEST_F(WindowDailyTest, TheLayoutIsKeptAndRestoredWithinTheScreen)
{
    const QRect area = available_area();
    // No layout kept: the default size, no larger than the area, centred in it.
    restore_window_layout(main());
    QWidget* window = main().window.get();
    EXPECT_LE(window->width() + ASSUMED_FRAME.left + ASSUMED_FRAME.right, area.width());
    EXPECT_LE(window->height() + ASSUMED_FRAME.top + ASSUMED_FRAME.bottom, area.height());
    // On an area 1920 wide this is the full 1250; on one 800 wide it is 784.
    EXPECT_EQ(window->width(), std::min(1250, area.width() - 16));

    // A layout left on a larger screen, partly beyond this one; the other members stay.
    std::filesystem::create_directories(data_dir());
    // One file covers several rules: a window larger than many screens and partly above them, two
    // usable column widths, a column the table does not have, a width that is text, and two
    // members which the layout code must leave alone.
    write_file(
        data_dir() / "ui_settings.json",
        R"({"about_shown": true, "main_window": {"x": 2500, "y": -300, "width": 3000, "height": 2000, "maximized": false}, )"
        R"("column_widths": {"naslov": 420, "broj": 64, "nepoznata": 99, "autor": "široka"}, "excel_folder": "/x"})");
    restore_window_layout(main());
    const QRect shown = window->geometry();
    // geometry() is the content without the frame, so the assumed frame is added on every side
    // before comparing. QRect's right() and bottom() are the last pixel inside, for the window and
    // the area alike, so the edges can be compared directly.
    EXPECT_GE(shown.left() - ASSUMED_FRAME.left, area.left());
    EXPECT_GE(shown.top() - ASSUMED_FRAME.top, area.top());
    EXPECT_LE(shown.right() + ASSUMED_FRAME.right, area.right());
    EXPECT_LE(shown.bottom() + ASSUMED_FRAME.bottom, area.bottom());
    QHeaderView* header = main().table.view->horizontalHeader();
    EXPECT_EQ(header->sectionSize(static_cast<int>(NASLOV)), 420);
    EXPECT_EQ(header->sectionSize(static_cast<int>(BROJ)), 64);
    EXPECT_EQ(header->sectionSize(static_cast<int>(AUTOR)), 180) << "a width that is no number is left out";

    // Kept as it is now, every other member in its place.
    window->setGeometry(area.x() + 30, area.y() + 40, 500, 300);
    header->resizeSection(static_cast<int>(NASLOV), 333);
    keep_window_layout(main());
    EXPECT_EQ(remembered_window_layout(data_dir()), (WindowLayout{area.x() + 30, area.y() + 40, 500, 300, false}));
    EXPECT_EQ(remembered_column_widths(data_dir()).at("naslov"), 333);
    // A width is written for every column of the table, including autor, whose entry was not
    // usable before, while nepoznata is dropped. The two checks below show that the members
    // outside the layout came through the rewriting.
    EXPECT_EQ(remembered_column_widths(data_dir()).size(), COLUMN_COUNT) << "the unknown column is not kept";
    EXPECT_TRUE(about_was_shown(data_dir()));
    EXPECT_EQ(remembered_folder(data_dir(), EXCEL_FOLDER_KEY), "/x");

    // A window left maximised opens maximised, with its normal place kept for later.
    write_file(data_dir() / "ui_settings.json",
               R"({"main_window": {"x": 10, "y": 20, "width": 300, "height": 200, "maximized": true}})");
    // The return value carries the maximised state to the caller; the rectangle in the file is the
    // normal place.
    EXPECT_TRUE(restore_window_layout(main()));
}

// A layout is taken whole or not at all. A missing member, a zero width, a fraction, the number 1
// in place of true, a width beyond a 32-bit int, an array or text that is not JSON gives no
// layout; no part is filled in with a default. A negative position is valid, as on a screen to the
// left, and an x outside main_window is ignored.
TEST(RememberedWindowLayout, OnlyAWholeLayoutWithinItsBounds)
{
    TempDir dir;
    const std::pair<const char*, std::optional<WindowLayout>> cases[] = {
        {R"({"main_window": {"x": -10, "y": 20, "width": 300, "height": 200, "maximized": false}})",
         WindowLayout{-10, 20, 300, 200, false}},
        {R"({"main_window": {"x": 1, "y": 2, "width": 3, "height": 4, "maximized": true}, "x": 0})",
         WindowLayout{1, 2, 3, 4, true}},
        {R"({"main_window": {"x": 1, "y": 2, "width": 3, "height": 4}})", std::nullopt},
        {R"({"main_window": {"x": 1, "y": 2, "width": 0, "height": 4, "maximized": true}})", std::nullopt},
        {R"({"main_window": {"x": 1.5, "y": 2, "width": 3, "height": 4, "maximized": true}})", std::nullopt},
        {R"({"main_window": {"x": 1, "y": 2, "width": 3, "height": 4, "maximized": 1}})", std::nullopt},
        {R"({"main_window": {"x": 1, "y": 2, "width": 99999999999, "height": 4, "maximized": true}})", std::nullopt},
        {R"({"main_window": [1, 2, 3, 4]})", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& [content, layout] : cases) {
        write_file(dir / "ui_settings.json", content);
        EXPECT_EQ(remembered_window_layout(dir.path()), layout) << content;
    }
}

TEST_F(WindowDailyTest, TheMainWindowAndTheHelpWindowsAreNeverLargerThanTheScreen)
{
    const QRect area = available_area();
    restore_window_layout(main());
    main().window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main().window.get()));
    // The real frame is known only once the window is on the screen, so the fitting is done again
    // after it is exposed. frameGeometry() below includes that frame.
    fit_shown_window(main());
    EXPECT_TRUE(area.contains(main().window->frameGeometry()))
        << "the main window within " << area.width() << "x" << area.height();
    for (const HelpKind kind : {HelpKind::Instructions, HelpKind::About}) {
        show_help(main().window.get(), main().help_windows, kind, data_dir());
        HelpWindow* help = main().help_windows.at(kind);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        EXPECT_TRUE(area.contains(help->frameGeometry())) << help_title(kind);
        // The centre of the button is taken in screen coordinates, because the button could lie
        // beyond the edge even when its place within the window is right.
        EXPECT_TRUE(area.contains(help->close_button->mapToGlobal(help->close_button->rect().center())))
            << "its \"Затвори\" within reach";
        help->close();
    }
}

}  // namespace
}  // namespace ledvora::test

// The register check in the window: the toolbar's button, the findings window over a catalogue
// with a fault of every kind planted, its jumps to the main table and to the record window, the
// workbook it saves, and the check of a book's range before the book.
#include "generator/catalogue_writers.hpp"
#include "desktop/check_flow.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/table/sort_table_view.hpp"
#include "desktop/windows/findings_table_model.hpp"
#include "exchange/findings_workbook.hpp"
#include "exchange/shared_strings.hpp"
#include "exchange/sheet_reader.hpp"
#include "exchange/zip_archive.hpp"
#include "main_window_fixture.hpp"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <tuple>

namespace ledvora::test {
namespace {

// Counted from 1, as press() takes it; the toolbar's own list counts from 0, so the same button is
// buttons.at(CHECK_BUTTON - 1), here index 8.
constexpr int CHECK_BUTTON = 9;

// One copy of a planted record: its 996 subfields.
struct Copy {
    // Written as it stands: "10; 12" stays one subfield holding two numbers, and "017" keeps its
    // zero.
    std::string number;  // ^f, left out when empty
    std::string date;    // ^o, left out when empty
    // The defaults of ^6 and ^v are codes the check accepts, so a copy that names neither adds no
    // unknown_code finding of its own.
    std::string binding = "t";
    std::string acquisition = "k";
};

// A record carries no number of its own: its place in the vector, counted from 1, is the record
// number that the findings give. Inserting a record in the middle therefore shifts the expected
// numbers of all those after it.
struct PlantedRecord {
    std::string title;  // field 200, left out when empty
    std::vector<Copy> copies;
};

// Sequence number in the file, one fault or none each.
const std::vector<PlantedRecord> PLANTED = {
    {"Прва", {{"1", "15012020"}}},
    {"Друга", {{"2", "15012020"}, {"2", "16012020", "m", "r"}}},        // repeated; then 3 to 9 missing
    {"Трећа", {{"18", "15012020"}, {"10; 12", "15012020", "t", "p"}}},  // one cell, two numbers; 11 missing
    {"", {{"13", "15012020"}}},                                         // no title
    {"Пета", {{"14", ""}}},                                             // no date
    {"Шеста", {{"15", "јануар"}}},                                      // a date the book cannot read
    {"Седма", {{"16", "15012020", "x", "q"}}},                          // two codes the book does not know
    {"Осма", {{"017", "15012020"}}},                                    // 017 and 17: one number twice spelled
    {"Девета", {{"17", "15012020"}}},
    {"Без броја", {{"", "15012020"}}},  // no inventory number
};

// What the check must find in PLANTED, in its order: kind, number, record.
using Found = std::tuple<FindingKind, std::string, std::int64_t>;
// Ordered by record, and within a record by copy. The numbers present are 1, 2, 2, 10, 12 to 16,
// 17 twice and 18, so there are two gaps, each reported at the number before it: 2 (3 to 9
// missing) and 10 (11 missing). The 18 planted early in record 3 makes no gap, since 17 comes from
// later records. The range test takes a slice of this list by position, so a new entry moves that
// slice too.
const std::vector<Found> PLANTED_FINDINGS = {
    {FindingKind::repeated_number, "2", 2},
    {FindingKind::numbering_gap, "2", 2},
    {FindingKind::repeated_number, "2", 2},
    {FindingKind::numbering_gap, "10", 3},
    {FindingKind::no_title, "13", 4},
    {FindingKind::no_date, "14", 5},
    {FindingKind::unrecognised_date, "15", 6},
    {FindingKind::unknown_code, "16", 7},
    {FindingKind::unknown_code, "16", 7},
    {FindingKind::number_spelled_differently, "017", 8},
    {FindingKind::number_spelled_differently, "17", 9},
    {FindingKind::no_inventory_number, "", 10},
};

// Turns the planted records into an ISO file that goes through the ordinary load. An empty title,
// number or date leaves its field or subfield out altogether instead of writing an empty one,
// which is how the "missing" faults come about.
void write_catalogue(const std::filesystem::path& file, const std::vector<PlantedRecord>& records)
{
    const generator::LegacyEncoder encode;
    generator::IsoWriter writer(file);
    for (const PlantedRecord& planted : records) {
        generator::GeneratedRecord record;
        if (!planted.title.empty()) record.fields.emplace_back(200, encode("^a" + planted.title));
        for (const Copy& copy : planted.copies) {
            std::string field;
            if (!copy.number.empty()) field += "^f" + copy.number;
            if (!copy.date.empty()) field += "^o" + copy.date;
            // Written for each copy without a condition, so a copy with neither number nor date
            // still has a 996 field and gives the check something to report on.
            field += "^6" + copy.binding + "^v" + copy.acquisition;
            record.fields.emplace_back(996, encode(field));
        }
        writer.write(record);
    }
    // Closed here, before the caller hands the path to the window, so that the load reads a
    // finished file.
    writer.close();
}

// Reads the model in the order it shows its rows, so a comparison with PLANTED_FINDINGS checks the
// order as well as the contents. Title and note are left out; the tests that need them read the
// cells.
std::vector<Found> found_in(const FindingsTableModel& model)
{
    std::vector<Found> found;
    for (int row = 0; row < model.rowCount(); ++row) {
        const Finding& finding = model.finding_at(row);
        found.emplace_back(finding.kind, finding.number, finding.record_id);
    }
    return found;
}

class RegisterWindowTest : public MainWindowTest {
protected:
    std::string status_text() { return utf8_text(main().status.line->text()); }
    // Loads through the window itself, with button 1 and a scripted answer to its open dialog, so
    // the check later runs on a database made by the real import. The ASSERT leaves this helper on
    // failure, not the test that called it.
    void load_planted(const std::vector<PlantedRecord>& records = PLANTED)
    {
        const std::filesystem::path file = dir_ / "засађено.iso";
        write_catalogue(file, records);
        // The answer has to be in place before the press, since the press is what opens the
        // dialog.
        dialogs_.open_file.answers = {path_text(file)};
        press(1);
        ASSERT_TRUE(main().loaded.db.has_value());
    }
    // For tests that have already brought the window up: the pointer is followed whether or not
    // the expectation holds.
    FindingsWindow& findings()
    {
        EXPECT_FALSE(main().findings_window.isNull());
        return *main().findings_window;
    }
    // Activates the finding shown at `row` of the findings window, as Enter does.
    void activate(int row)
    {
        // The row counts lines as they are shown now, after whatever sort is in force, so a row
        // number found before a sort must be looked up again.
        FindingsWindow& window = findings();
        const QModelIndex index = window.model->index(row, 0);
        window.table->setCurrentIndex(index);
        // The key has to reach the table as it would from a user, so the table gets the focus and
        // the current cell first; Enter acts on the current row.
        window.table->setFocus();
        QTest::keyClick(window.table, Qt::Key_Return);
        // Lets a job started by the activation finish, so that the expectations after the call
        // look at its result and not at a window still at work.
        run_job_to_end(main().jobs, clock_);
    }
    // Gives the first match in shown order; for the two repeated "2" findings that is the upper
    // one. ASSERT cannot be used in a function that returns a value, so a miss is recorded with
    // ADD_FAILURE and row 0 is returned to let the caller go on.
    int row_of(FindingKind kind, const std::string& number)
    {
        const FindingsTableModel& model = *findings().model;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.finding_at(row).kind == kind && model.finding_at(row).number == number) return row;
        }
        ADD_FAILURE() << "no such finding: " << number;
        return 0;
    }
    // The line selected in the main table, as it is shown.
    InventoryRow selected_line()
    {
        const QModelIndex current = main().table.view->currentIndex();
        EXPECT_TRUE(current.isValid());
        // A current cell is not yet a selected line: the whole row has to be selected for the
        // librarian to see where the jump landed.
        EXPECT_TRUE(main().table.view->selectionModel()->isRowSelected(current.row(), {}));
        // The row is a position among the lines shown, after find and sort, and not the line's
        // place in the catalogue.
        return main().table.model->shown_line(static_cast<std::size_t>(current.row()));
    }
};

// Follows one check from the button to the window: heading, counts per kind, column headings,
// cells and status line, then a second run. The expected list is compared whole, so a finding too
// many fails as surely as one missed.
TEST_F(RegisterWindowTest, TheButtonFindsExactlyThePlantedFaultsAndCountsThemPerKind)
{
    load_planted();
    QPushButton* button = main().toolbar.buttons.at(CHECK_BUTTON - 1);
    EXPECT_EQ(utf8_text(button->text()), "Про&вери податке");
    press(CHECK_BUTTON);
    ASSERT_FALSE(main().findings_window.isNull());
    FindingsWindow& window = findings();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.parentWidget(), main().window.get());
    EXPECT_EQ(utf8_text(window.windowTitle()), "Провера података");
    EXPECT_EQ(found_in(*window.model), PLANTED_FINDINGS);
    EXPECT_EQ(utf8_text(window.heading->text()), "Провера целог каталога: 12 налаза.");
    // The kinds come in the order of FindingKind and not in the order they were found. The counts
    // add up to the heading's total: 1 + 2 + 2 + 2 + 1 + 1 + 1 + 2 = 12.
    EXPECT_EQ(utf8_text(window.counts->text()),
              "Без инвентарног броја: 1; Поновљени инвентарни број: 2; Исти број записан различито: 2; "
              "Празнина у нумерацији: 2; Непрепознат датум: 1; Без датума: 1; Без наслова: 1; Непознат код: 2");
    // The column numbers used below and in the sorting tests follow this order: 0 is the kind, 1
    // the number, 2 the record, 3 the title and 4 the note.
    const char* headings[] = {"Врста", "Инвентарни број", "Запис", "Наслов", "Напомена"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(utf8_text(window.model->headerData(c, Qt::Horizontal).toString()), headings[c]);
    // The cells as the table shows them.
    const auto cell = [&](int row, int column) {
        return utf8_text(window.model->index(row, column).data().toString());
    };
    // Row 3 is the gap at 10, counted from 0 as in PLANTED_FINDINGS. Between 10 and 12 a single
    // number is missing, so the note is just "11"; the gap at 2 spans several and is written as a
    // range.
    EXPECT_EQ(cell(3, 0), "Празнина у нумерацији");
    EXPECT_EQ(cell(3, 1), "10");
    EXPECT_EQ(cell(3, 2), "3");
    EXPECT_EQ(cell(3, 3), "Трећа");
    EXPECT_EQ(cell(3, 4), "11");
    EXPECT_EQ(cell(1, 4), "од 3 до 9");
    EXPECT_EQ(status_text(), "Провера целог каталога: 12 налаза.");
    EXPECT_FALSE(main().jobs.busy);
    EXPECT_EQ(dialogs_.information.calls.size(), 1u) << "only the load's box";

    // A second check shows in the same window.
    press(CHECK_BUTTON);
    // The addresses are compared: the second check has to refill the window already open, not put
    // another in its place.
    EXPECT_EQ(&findings(), &window);
    EXPECT_EQ(window.model->rowCount(), 12);
}

// Replaces the check with one that reports progress without end, which leaves time to look at the
// disabled button, the progress bar and the stop button before the job is cancelled.
TEST_F(RegisterWindowTest, TheCheckIsAJobThatShowsItsProgressAndStops)
{
    load_planted();
    std::atomic<bool> reporting{false};
    main().operations.check = [&reporting](const std::filesystem::path&,
                                           const ProgressCallback& progress) -> std::vector<Finding> {
        // The loop has no exit of its own. It ends when progress() throws, which is how a stop
        // request reaches a running check.
        for (std::int64_t done = 1;; ++done) {
            progress({done, 0.5});
            // Set after the first report has been made, so that a test which sees it true knows
            // there is progress to show.
            reporting = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    // This check does not end by itself, so the press must not wait for its job.
    press_without_waiting(CHECK_BUTTON);
    ASSERT_TRUE(main().jobs.busy);
    while (!reporting) std::this_thread::yield();
    // The window picks up progress at its polling interval, measured on the test's clock; moving
    // that clock by one interval brings the report into the progress bar.
    clock_.advance(POLL_MILLISECONDS);
    EXPECT_FALSE(main().toolbar.buttons.at(CHECK_BUTTON - 1)->isEnabled());
    EXPECT_FALSE(main().status.progress_bar->isHidden());
    // rfind with position 0 can match at the very start alone, so this asks for the prefix and
    // leaves the count after it open.
    EXPECT_EQ(utf8_text(main().status.progress_bar->format()).rfind("Редови: ", 0), 0u)
        << utf8_text(main().status.progress_bar->format());
    ASSERT_TRUE(main().status.stop_button->isEnabled());
    main().status.stop_button->click();
    run_job_to_end(main().jobs, clock_);
    EXPECT_FALSE(main().jobs.busy);
    EXPECT_EQ(status_text(), "Отказано.");
    // A cancelled check has no findings to show and is not an error either: neither the findings
    // window nor an error box may appear.
    EXPECT_TRUE(main().findings_window.isNull());
    EXPECT_TRUE(dialogs_.error.calls.empty());
}

TEST_F(RegisterWindowTest, ACleanCatalogueGetsAnInformationBoxAndNoWindow)
{
    // The numbers 1, 2, 3 run without a gap across two records, and the codes m, r and p are known
    // ones. The six-digit date "010203" belongs to the clean set too: the short form must not
    // count as unrecognised.
    load_planted({{"Прва", {{"1", "15012020"}}}, {"Друга", {{"2", "010203", "m", "r"}, {"3", "15012020", "t", "p"}}}});
    // Taken after the load, whose own box is already among the calls, so that the expectation
    // below counts what the check adds.
    const std::size_t boxes = dialogs_.information.calls.size();
    press(CHECK_BUTTON);
    EXPECT_TRUE(main().findings_window.isNull());
    ASSERT_EQ(dialogs_.information.calls.size(), boxes + 1);
    EXPECT_EQ(dialogs_.information.calls.back().title, "Провера података");
    EXPECT_EQ(dialogs_.information.calls.back().message.rfind("Провера није нашла ниједан налаз", 0), 0u);
    EXPECT_EQ(status_text(), "Провера целог каталога није нашла ниједан налаз.");
    EXPECT_TRUE(dialogs_.error.calls.empty());
}

TEST_F(RegisterWindowTest, WithoutACatalogueTheCheckSaysWhatToDoFirst)
{
    press(CHECK_BUTTON);
    ASSERT_EQ(dialogs_.error.calls.size(), 1u);
    EXPECT_EQ(dialogs_.error.calls[0].message, "Прво учитајте ISO, MST или Excel фајл.");
    EXPECT_TRUE(main().findings_window.isNull());
}

// Jumps from each of the 12 findings to the main table, first in the catalogue's order and then
// with the table sorted, and compares the selected line's title and number cell. A jump that
// mistook a line's catalogue position for its shown row would pass the first round and fail the
// second.
TEST_F(RegisterWindowTest, EachFindingShowsItsLineInTheMainTableSortedOrFoundAlike)
{
    load_planted();
    press(CHECK_BUTTON);
    // The title and the number cell of each finding's line, by its number; record 3 has a second
    // line, "18", which the table's reversed order puts first.
    const std::map<std::string, std::pair<std::string, std::string>> lines = {
        {"2", {"Друга", "2"}},    {"10", {"Трећа", "10; 12"}}, {"13", {"", "13"}},
        {"14", {"Пета", "14"}},   {"15", {"Шеста", "15"}},     {"16", {"Седма", "16"}},
        {"017", {"Осма", "017"}}, {"17", {"Девета", "17"}},    {"", {"Без броја", ""}},
    };
    // The unsorted round has to come first, since the sort stays on the table once made.
    for (const bool sorted : {false, true}) {
        if (sorted) sort_table_view(*main().table.model, "broj", true);
        for (int row = 0; row < findings().model->rowCount(); ++row) {
            const Finding finding = findings().model->finding_at(row);
            activate(row);
            const InventoryRow line = selected_line();
            // The map is keyed by the finding's number, which need not be the whole cell: the gap
            // at "10" has to select the line that shows "10; 12". Both copies numbered 2 have the
            // same title and cell, so one entry serves all three findings of record 2.
            EXPECT_EQ(line[NASLOV], lines.at(finding.number).first) << row << (sorted ? " sorted" : "");
            EXPECT_EQ(line[BROJ], lines.at(finding.number).second) << row << (sorted ? " sorted" : "");
        }
    }
    EXPECT_TRUE(dialogs_.error.calls.empty());
}

TEST_F(RegisterWindowTest, AFindThatHidesTheLineIsClearedAndOneThatShowsItStays)
{
    load_planted();
    press(CHECK_BUTTON);
    main().find.field->setText(QStringLiteral("Трећа"));
    // Record 3 has two copies, so its title finds two lines: "18" and "10; 12".
    ASSERT_EQ(main().table.model->shown_count(), 2u);
    activate(row_of(FindingKind::numbering_gap, "10"));
    EXPECT_EQ(utf8_text(main().find.field->text()), "Трећа") << "the line is among those found";
    EXPECT_EQ(selected_line()[BROJ], "10; 12");

    main().find.field->setText(QStringLiteral("Осма"));
    // Kept from before the jump: it shows that the find's count really stood in the status line,
    // so the last expectation sees it replaced.
    const std::string find_status = status_text();
    ASSERT_EQ(find_status.rfind("Пронађено редова: 1 од", 0), 0u) << find_status;
    // The line numbered 14 belongs to "Пета" and is hidden by the find for "Осма"; it can be
    // selected only once the find is cleared.
    activate(row_of(FindingKind::no_date, "14"));
    EXPECT_EQ(utf8_text(main().find.field->text()), "") << "the find hid the line";
    EXPECT_FALSE(main().table.model->filtered());
    // All lines are back, not just the one jumped to.
    EXPECT_EQ(main().table.model->shown_count(), main().table.model->line_count());
    EXPECT_EQ(selected_line()[NASLOV], "Пета");
    EXPECT_EQ(status_text(), "Провера целог каталога: 12 налаза.") << "the find's count is gone with it";
}

// A finding without an inventory number gives the librarian nothing to look up in the book, so
// activating it opens the source record besides selecting the line. The numbered finding is tried
// first, while no record window exists, to show that it opens none.
TEST_F(RegisterWindowTest, ACopyWithoutANumberOpensItsSourceRecord)
{
    load_planted();
    press(CHECK_BUTTON);
    EXPECT_TRUE(main().record_window.isNull());
    activate(row_of(FindingKind::unrecognised_date, "15"));
    EXPECT_TRUE(main().record_window.isNull()) << "a numbered copy only shows its line";
    activate(row_of(FindingKind::no_inventory_number, ""));
    ASSERT_FALSE(main().record_window.isNull());
    EXPECT_TRUE(main().record_window->isVisible());
    EXPECT_EQ(utf8_text(main().record_window->heading->text()), "Запис бр. 10 из ISO фајла");
    bool title_shown = false;
    // The title may stand on any of the record's lines, so all top-level ones are looked at and
    // the matches gathered; column 3 is the one compared with it.
    for (int i = 0; i < main().record_window->lines->topLevelItemCount(); ++i) {
        title_shown |= utf8_text(main().record_window->lines->topLevelItem(i)->text(3)) == "Без броја";
    }
    EXPECT_TRUE(title_shown);
    EXPECT_EQ(selected_line()[NASLOV], "Без броја");
}

TEST_F(RegisterWindowTest, FindingsOfACatalogueNoLongerLoadedSaySo)
{
    load_planted();
    press(CHECK_BUTTON);
    // Loading a second catalogue leaves the findings window open with rows that point into the
    // first one. Activating such a row must be answered with a message, since its line and record
    // numbers would mean other copies in the new catalogue.
    dialogs_.open_file.answers = {path_text(example("example.iso"))};
    press(1);
    activate(0);
    ASSERT_EQ(dialogs_.error.calls.size(), 1u);
    EXPECT_EQ(dialogs_.error.calls[0].message,
              "Ови налази су из провере другог каталога; покрените „Провери податке“ поново.");
}

TEST_F(RegisterWindowTest, TheHeadingsSortTheFindingsKeepingTheChecksOrderAmongEquals)
{
    load_planted();
    press(CHECK_BUTTON);
    FindingsWindow& window = findings();
    QHeaderView* header = window.table->horizontalHeader();
    EXPECT_FALSE(header->isSortIndicatorShown() && header->sortIndicatorSection() >= 0) << "the check's order first";
    // Selected before the first sort so that the test can follow it: the gap at 10 starts in row 3
    // and stands in row 8 once the records run downwards.
    window.table->selectRow(3);  // the gap at 10
    // Setting the indicator is what a click on the heading comes down to: the table sorts when the
    // header's indicator changes.
    header->setSortIndicator(2, Qt::DescendingOrder);
    std::vector<std::int64_t> records;
    for (int row = 0; row < window.model->rowCount(); ++row) records.push_back(window.model->finding_at(row).record_id);
    EXPECT_EQ(records, (std::vector<std::int64_t>{10, 9, 8, 7, 7, 6, 5, 4, 3, 2, 2, 2}));
    // Equal records keep the check's order: repeated, gap, repeated.
    EXPECT_EQ(window.model->finding_at(9).kind, FindingKind::repeated_number);
    EXPECT_EQ(window.model->finding_at(10).kind, FindingKind::numbering_gap);
    EXPECT_EQ(window.model->finding_at(11).kind, FindingKind::repeated_number);
    EXPECT_EQ(window.model->finding_at(window.table->currentIndex().row()).number, "10") << "the selection follows";

    header->setSortIndicator(0, Qt::AscendingOrder);
    std::vector<FindingKind> kinds;
    for (int row = 0; row < window.model->rowCount(); ++row) kinds.push_back(window.model->finding_at(row).kind);
    // The kinds sort by their place in FindingKind, not by the alphabet of their names, so the
    // order agrees with that of the counts line.
    EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
    EXPECT_EQ(window.model->finding_at(0).kind, FindingKind::no_inventory_number);
    header->setSortIndicator(1, Qt::AscendingOrder);
    std::vector<std::string> numbers;
    for (int row = 0; row < window.model->rowCount(); ++row) numbers.push_back(window.model->finding_at(row).number);
    // Numbers sort by value and not as text, which would put "10" before "2". "017" and "17" are
    // equal in value and so stay in the check's order, and the finding without a number goes last.
    EXPECT_EQ(numbers, (std::vector<std::string>{"2", "2", "2", "10", "13", "14", "15", "16", "16", "017", "17", ""}));
}

TEST_F(RegisterWindowTest, SaveInExcelWritesTheFindingsWorkbookAsAJob)
{
    load_planted();
    press(CHECK_BUTTON);
    const std::filesystem::path target = dir_ / "налази.xlsx";
    dialogs_.save_file.answers = {path_text(target)};
    FindingsWindow& window = findings();
    window.table->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);  // the workbook keeps the check's order
    EXPECT_EQ(utf8_text(window.save_button->text()), "Сачувај у &Excel");
    window.save_button->click();
    run_job_to_end(main().jobs, clock_);
    ASSERT_EQ(dialogs_.save_file.calls.size(), 1u);
    const NativeDialogOptions& asked = dialogs_.save_file.calls[0];
    EXPECT_EQ(asked.title, "Сачувај Excel фајл провере");
    EXPECT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters.at(0).label, "Excel датотеке");
    EXPECT_EQ(asked.filters.at(0).pattern, "*.xlsx");
    // The proposed name is made from the loaded file's: same folder, its name without the
    // extension, then "-провера.xlsx". The scripted answer is a different path, so the messages
    // below show that the chosen file is the one written.
    EXPECT_EQ(asked.initial_path, path_text(dir_ / "засађено-провера.xlsx"));
    EXPECT_EQ(dialogs_.information.calls.back().message, "Сачувано: " + path_text(target));
    EXPECT_EQ(status_text(), "Сачувано: " + path_text(target));

    const ZipArchive archive(target);
    std::vector<Found> rows;
    // Reads the saved file back as a workbook. The shared strings passed in are empty, so the cell
    // texts have to be found in the sheet itself.
    read_sheet_rows(archive, "xl/worksheets/sheet1.xml", SharedStrings{}, [&](SheetRow& row) {
        // Row 1 holds the column headings.
        if (row.number == 1) return;
        std::size_t kind = 0;
        while (kind < FINDING_KIND_NAMES.size() && FINDING_KIND_NAMES[kind] != row.cells[0].value) ++kind;
        // The place of a name in FINDING_KIND_NAMES is the value of its kind, which is how the
        // text is turned back into a FindingKind. A name not in the list stops the loop at the
        // end, and this ASSERT leaves the callback for that row before the cast.
        ASSERT_LT(kind, FINDING_KIND_NAMES.size()) << row.cells[0].value;
        rows.emplace_back(static_cast<FindingKind>(kind), row.cells[1].value, std::stoll(row.cells[2].value));
    });
    // The window was sorted by title before saving, so equality here also shows that the sort did
    // not reach the workbook.
    EXPECT_EQ(rows, PLANTED_FINDINGS);
}

TEST_F(RegisterWindowTest, ClosingTheFindingsGivesTheKeyboardBackToTheMainWindow)
{
    main().window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main().window.get()));
    load_planted();
    press(CHECK_BUTTON);
    FindingsWindow& window = findings();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // The findings window must really be the active one before it is closed; otherwise the main
    // window might have been active all along and the last expectation would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.close_button->click();
    EXPECT_TRUE(QTest::qWaitForWindowActive(main().window.get()));
}

// Answered with a file the catalogue came from, whatever the dialog asked about replacing: the
// findings are refused before anything is written, the file as it was.
TEST_F(RegisterWindowTest, SavingTheFindingsNeverWritesOverTheFilesTheCatalogueWasLoadedFrom)
{
    load_planted();
    press(CHECK_BUTTON);
    // Both files behind a loaded catalogue are tried, the ISO file it was read from and the
    // working database, each with the word by which the message should name it.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {dir_ / "засађено.iso", "извор"},
        {*main().loaded.db, "радна база"},
    };
    for (const auto& [target, other] : cases) {
        const std::string before = read_file(target);
        // Cleared for each case so that exactly one error box can be asked for, and calls[0] is
        // the one of this case.
        dialogs_.error.calls.clear();
        dialogs_.save_file.answers = {path_text(target)};
        findings().save_button->click();
        run_job_to_end(main().jobs, clock_);
        ASSERT_EQ(dialogs_.error.calls.size(), 1u) << path_text(target);
        EXPECT_NE(dialogs_.error.calls[0].message.find("то је исти фајл као " + other), std::string::npos)
            << dialogs_.error.calls[0].message;
        EXPECT_EQ(read_file(target), before) << path_text(target);
    }
}

// Before a book is written its range is checked. The first part goes through several ranges with
// the box left without a choice and expects a book each time; the second picks "Прикажи налазе"
// and expects the findings instead.
TEST_F(RegisterWindowTest, TheBooksCheckCountsTheRangesFindingsAndNeverRefusesToPrint)
{
    load_planted();
    std::vector<PrintOptions> printed;
    // The writing of the PDF is replaced by a note of the options it was given, so a book counts
    // as printed when this is called and no real file is made.
    main().operations.pdf = [&](const auto&, const auto&, const PrintOptions& options, const auto&) {
        printed.push_back(options);
        return BookWritten{};
    };
    struct Case {
        std::optional<std::string> first, last;
        std::size_t count;  // findings in the range
        const char* counts;
    };
    // From 10 to 16 there are six findings: the gap at 10, then 13, 14, 15 and the two codes at
    // 16. From 15 on there are five, 017 and 17 included. The copy without a number belongs to no
    // bounded range, so it is counted in the whole catalogue's 12 but not in the range that starts
    // at 15 and has no end. A null text means that the counts are not compared.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 12, nullptr},
        {"10", "16", 6,
         "Празнина у нумерацији: 1; Непрепознат датум: 1; Без датума: 1; Без наслова: 1; Непознат код: 2"},
        {"15", std::nullopt, 5, "Исти број записан различито: 2; Непрепознат датум: 1; Непознат код: 2"},
        {std::nullopt, "2", 3, "Поновљени инвентарни број: 2; Празнина у нумерацији: 1"},
        {"1", "1", 0, nullptr},
    };
    for (const Case& c : cases) {
        PrintOptions options;
        options.first = c.first;
        options.last = c.last;
        // Stands in for the print options dialog. The options are captured by value, as the local
        // object is gone after each turn of the loop.
        main().choose_pdf_range = [options] { return std::optional<PrintOptions>(options); };
        const std::size_t boxes = dialogs_.information.calls.size();
        const std::size_t books = printed.size();
        dialogs_.save_file.answers = {path_text(dir_ / "k.pdf")};
        press(5);
        const std::string what = c.first.value_or("-") + ".." + c.last.value_or("-");
        ASSERT_EQ(printed.size(), books + 1) << what << ": printed anyway";
        if (c.count == 0) {
            // Straight on to the book: only its "saved" box.
            EXPECT_EQ(dialogs_.information.calls.size(), boxes + 1) << what;
            continue;
        }
        // Two boxes: the check's own at index `boxes`, then the "saved" box of the book.
        ASSERT_EQ(dialogs_.information.calls.size(), boxes + 2) << what;
        const NativeDialogOptions& asked = dialogs_.information.calls[boxes];
        EXPECT_EQ(asked.title, "Провера пре штампе") << what;
        EXPECT_EQ(asked.choices, std::vector<std::string>{"Прикажи налазе"}) << what;
        // The word is cut at "налаз" because its ending changes with the count in Serbian.
        EXPECT_NE(asked.message.find(" нашла " + std::to_string(c.count) + " налаз"), std::string::npos)
            << what << ": " << asked.message;
        if (c.counts) {
            EXPECT_NE(asked.message.find(std::string(":\n") + c.counts + ".\n"), std::string::npos) << asked.message;
        }
    }
    EXPECT_TRUE(main().findings_window.isNull());

    // "Прикажи налазе": the range's findings in the window, and no book.
    PrintOptions range;
    range.first = "10";
    range.last = "16";
    main().choose_pdf_range = [range] { return std::optional<PrintOptions>(range); };
    dialogs_.information.answers = {"Прикажи налазе"};
    // The check runs before the save dialog: a librarian who chooses to see the findings must not
    // be asked for a file first.
    const std::size_t saves = dialogs_.save_file.calls.size();
    const std::size_t books = printed.size();
    press(5);
    EXPECT_EQ(printed.size(), books);
    EXPECT_EQ(dialogs_.save_file.calls.size(), saves) << "no file asked for";
    ASSERT_FALSE(main().findings_window.isNull());
    EXPECT_EQ(utf8_text(findings().heading->text()), "Провера распона од 10 до 16: 6 налаза.");
    // Positions 3 to 8 of the planted findings, the end not included: the same six that the range
    // 10 to 16 counted above.
    EXPECT_EQ(found_in(*findings().model),
              (std::vector<Found>(PLANTED_FINDINGS.begin() + 3, PLANTED_FINDINGS.begin() + 9)));
    EXPECT_TRUE(dialogs_.error.calls.empty());
}

}  // namespace
}  // namespace ledvora::test

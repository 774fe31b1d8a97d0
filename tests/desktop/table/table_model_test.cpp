/*
 * Drives the table model and its sorting without a window, checking both the stored lines and what
 * Qt's model interface reports. Rows enter through hold and become lines in steps with show_held
 * or at once with show_all_held, or are added directly with append_line. A find then narrows the
 * rows shown, while sorting, moving and reordering act on the whole set of lines. Several tests
 * keep persistent indexes or signal spies, because a view's selection depends on how a change is
 * announced and not only on the final order. Work prepared on a background thread has to be
 * collected with take_preparation before its ranks are used.
 */
#include "desktop/table/inventory_table_model.hpp"
#include "desktop/table/sort_table_view.hpp"

#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace ledvora {
namespace {

// Fills the three columns the tests look at and leaves the others as a new row has them.
InventoryRow line(const std::string& broj, const std::string& naslov, const std::string& autor = "")
{
    InventoryRow row;
    row[BROJ] = broj;
    row[NASLOV] = naslov;
    row[AUTOR] = autor;
    return row;
}

// Reads through line_count and cell, which number all lines and ignore a find; held rows are not
// included. Use shown_line where the position among the found lines matters.
std::vector<std::string> column_of(const InventoryTableModel& model, std::string_view column)
{
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < model.line_count(); ++i) cells.push_back(model.cell(i, column));
    return cells;
}

void fill(InventoryTableModel& model, const std::vector<InventoryRow>& rows)
{
    // Clearing first lets one model be filled again within a test.
    model.remove_all();
    for (const InventoryRow& row : rows) model.append_line(row);
}

TEST(InventoryTableModel, ShowsThirteenColumnsUnderTheLabelsAndEachCellAsItIs)
{
    InventoryTableModel model;
    EXPECT_EQ(model.columnCount(), 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(model.headerData(i, Qt::Horizontal).toString().toStdString(), LABELS[static_cast<std::size_t>(i)]);
    }
    InventoryRow row;
    // The column name makes each cell different, so two swapped columns would show; the two spaces
    // at the end catch any trimming on the way in or out.
    for (std::size_t i = 0; i < COLUMN_COUNT; ++i) row[i] = "ћелија " + std::string(COLUMNS[i]) + "  ";
    model.append_line(row);
    ASSERT_EQ(model.rowCount(), 1);
    for (std::size_t i = 0; i < COLUMN_COUNT; ++i) {
        EXPECT_EQ(model.data(model.index(0, static_cast<int>(i))).toString().toStdString(), row[i]);
        EXPECT_EQ(model.cell(0, COLUMNS[i]), row[i]);
    }
    // An unknown column name and a line past the end raise different exceptions: naziv is not a
    // column, and with one line the only valid index is 0.
    EXPECT_THROW(model.cell(0, "naziv"), std::invalid_argument);
    EXPECT_THROW(model.cell(1, "broj"), std::out_of_range);
}

TEST(InventoryTableModel, HeldRowsBecomeLinesInChunksInOrder)
{
    InventoryTableModel model;
    std::vector<InventoryRow> rows;
    for (int i = 0; i < 7; ++i) rows.push_back(line(std::to_string(i), "н" + std::to_string(i)));
    // Holding rows adds no lines; they wait until they are asked for.
    model.hold(rows);
    EXPECT_EQ(model.rowCount(), 0);
    // The result is how many rows became lines, so a caller can repeat until it gets 0: seven rows
    // in steps of three give 3, 3, 1 and 0.
    EXPECT_EQ(model.show_held(3), 3u);
    EXPECT_EQ(column_of(model, "broj"), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(model.show_held(3), 3u);
    EXPECT_EQ(model.show_held(3), 1u);
    EXPECT_EQ(model.show_held(3), 0u);
    EXPECT_EQ(column_of(model, "broj"), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
    const RowTable removed = model.remove_all();
    ASSERT_EQ(removed.size(), 7u) << "the removed rows are handed over to be freed elsewhere";
    EXPECT_EQ(removed.cell(6, BROJ), "6");
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.held_count(), 0u);
}

TEST(InventoryTableModel, AllHeldRowsBecomeLinesInOneStepWithTheirRecords)
{
    InventoryTableModel model;
    std::vector<InventoryRow> rows;
    std::vector<std::int64_t> records;
    for (int i = 0; i < 1000; ++i) {
        rows.push_back(line(std::to_string(i), "н" + std::to_string(i % 10)));
        // Two neighbouring rows share a record, so a record id cannot stand in for a line number:
        // rows 516 and 517 both have 5258.
        records.push_back(5000 + i / 2);
    }
    model.hold(rows, records);
    model.show_held(10);
    // The spy starts after the first ten lines, so it counts only what show_all_held announces:
    // one insertion for all 990 rows, not one for each.
    const QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    EXPECT_EQ(model.show_all_held(), 990u);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(model.show_all_held(), 0u);
    ASSERT_EQ(model.rowCount(), 1000);
    // 9 and 10 lie on either side of the border between the first step and the second, where an
    // offset of one would show.
    for (const std::size_t i : {0, 9, 10, 517, 999}) {
        EXPECT_EQ(model.shown_line(i), rows[i]);
        EXPECT_EQ(model.shown_record_id(i), 5000 + static_cast<std::int64_t>(i) / 2);
    }
}

TEST(InventoryTableModel, TheFirstRowsGrowIntoTheWholeTableKeepingTheirLinesOnlyWhenTheyBeginIt)
{
    std::vector<InventoryRow> rows;
    for (int i = 0; i < 1000; ++i) rows.push_back(line(std::to_string(i), "н" + std::to_string(i % 7)));
    // Builds a table of the first count rows, so that the tables made here really begin alike.
    const auto table_of = [&rows](std::size_t count) {
        RowTable table;
        for (std::size_t i = 0; i < count; ++i) table.push_back(rows[i]);
        return table;
    };
    std::vector<std::int64_t> records(rows.size());
    for (std::size_t i = 0; i < records.size(); ++i) records[i] = 70 + static_cast<std::int64_t>(i);

    InventoryTableModel model;
    model.hold(table_of(5), std::vector<std::int64_t>(records.begin(), records.begin() + 5));
    model.show_all_held();
    // Qt keeps a persistent index on its cell through insertions, but a model reset makes it
    // invalid. It stands here for the user's current cell.
    const QPersistentModelIndex current(model.index(3, 1));

    // Not the beginning: a changed cell, or fewer rows. Nothing moves, on either side.
    RowTable changed = table_of(rows.size());
    // The new row goes in before the old row 2 and shifts the rest, so the table has 1001 rows and
    // differs from the model's five lines at index 2.
    changed.insert(2, line("2", "друкчији"));
    std::vector<std::int64_t> changed_records = records;
    EXPECT_FALSE(model.grow_into(std::move(changed), std::move(changed_records)));
    // Refused, the tables are not taken from.
    EXPECT_EQ(changed.size(), rows.size() + 1);         // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(changed_records.size(), records.size());  // NOLINT(bugprone-use-after-move)
    // Four rows cannot begin with the five lines already shown, although the four agree with them.
    RowTable fewer = table_of(4);
    std::vector<std::int64_t> fewer_records(records.begin(), records.begin() + 4);
    EXPECT_FALSE(model.grow_into(std::move(fewer), std::move(fewer_records)));
    EXPECT_EQ(fewer.size(), 4u);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(model.line_count(), 5u);
    EXPECT_EQ(model.held_count(), 0u);

    const QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    std::vector<std::int64_t> whole_records = records;
    // The first five rows match the lines, so the table is taken over: the lines stay and the
    // other 995 rows become held, to be shown later.
    ASSERT_TRUE(model.grow_into(table_of(rows.size()), std::move(whole_records)));
    EXPECT_EQ(model.line_count(), 5u) << "the lines stay";
    EXPECT_EQ(model.held_count(), rows.size() - 5);
    EXPECT_EQ(model.show_all_held(), rows.size() - 5);
    EXPECT_EQ(reset.count(), 0);
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(current.row(), 3) << "the current line stays where the librarian left it";
    for (const std::size_t i : {0, 3, 4, 5, 999}) {
        EXPECT_EQ(model.shown_line(i), rows[i]);
        EXPECT_EQ(model.shown_record_id(i), records[i]);
    }
    // Titles repeat every seven rows and н6 belongs to rows 6, 13 and so on up to 993, which makes
    // 142.
    EXPECT_EQ(model.filter("н6"), 142u) << "the find covers the whole table";
}

TEST(InventoryTableModel, TheFindLooksAtTheLinesAloneAndAtLinesAddedSince)
{
    InventoryTableModel model;
    std::vector<InventoryRow> rows;
    for (int i = 0; i < 50; ++i) rows.push_back(line(std::to_string(i), i % 2 ? "Дневник" : "Роман", "Андрић"));
    model.hold(rows);
    model.show_held(30);
    EXPECT_EQ(model.filter("dnevnik"), 15u) << "held rows are not lines yet";
    EXPECT_EQ(model.filter("dnevnik 4"), 0u);
    model.append_line(line("дневник 4", "", ""));
    EXPECT_FALSE(model.filtered()) << "a new line ends the find";
    EXPECT_EQ(model.filter("DNEVNIK 4"), 1u);
    EXPECT_EQ(model.shown_line(0)[BROJ], "дневник 4");
    // A narrower query looks among the rows found; it finds what a whole pass finds.
    EXPECT_EQ(model.filter("andric"), 30u);
    EXPECT_EQ(model.filter("andric"), 30u);
    EXPECT_EQ(model.filter(""), 31u);
    EXPECT_EQ(model.filter("ром"), 15u);
    EXPECT_EQ(model.filter("роман"), 15u);
    EXPECT_EQ(model.filter("романи"), 0u);
}

TEST(InventoryTableModel, LinesAppendedWhileRowsAreHeldComeBeforeThem)
{
    InventoryTableModel model;
    // After the first step h1 is a line and h2 is still held. A line appended now goes after h1,
    // and h2 follows it when shown; the remaining held rows do not reserve a place.
    model.hold({line("h1", ""), line("h2", "")});
    model.show_held(1);
    model.append_line(line("a", ""));
    EXPECT_EQ(column_of(model, "broj"), (std::vector<std::string>{"h1", "a"}));
    EXPECT_EQ(model.held_count(), 1u);
    model.show_held(5);
    EXPECT_EQ(column_of(model, "broj"), (std::vector<std::string>{"h1", "a", "h2"}));
}

TEST(InventoryTableModel, ThePreparationInTheBackgroundGivesRanksAndIndexAndHoldsOffFreeing)
{
    std::vector<InventoryRow> rows;
    for (int i = 0; i < 20000; ++i)
        rows.push_back(line(std::to_string(i), "наслов " + std::to_string(i % 997), "Ђорђе"));
    // Counts the preparation threads still at work. It is shared, so the thread and the test can
    // both hold it whichever ends first.
    const ThreadCount running = std::make_shared<std::atomic<int>>(0);

    // Freed while the thread may still read them: the freeing waits, and the thread is gone.
    InventoryTableModel freed;
    freed.hold(rows);
    freed.prepare_in_background(running);
    // remove_all may not hand the rows over while the thread reads them, so once it returns the
    // count must already be 0.
    EXPECT_EQ(freed.remove_all().size(), rows.size());
    EXPECT_EQ(running->load(), 0);

    InventoryTableModel model;
    model.hold(rows);
    model.prepare_in_background(running);
    model.show_held(rows.size());
    // Waits for the thread and takes its results over; only after this are the ranks there to be
    // read.
    model.take_preparation();
    EXPECT_EQ(running->load(), 0);
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
        ASSERT_NE(model.sort_ranks(column), nullptr) << column;
        // There is one rank for each distinct text of a column and not one for each row: 997 for
        // the titles of 20000 rows.
        EXPECT_EQ(model.sort_ranks(column)->size(), model.rows().texts(column).size());
    }
    EXPECT_EQ(model.rows().texts(NASLOV).size(), 997u) << "each title is held once";
    EXPECT_EQ(model.filter("djordje"), rows.size());
    // A query in Latin letters finds Cyrillic text, with dj standing for ђ above. Title 996 comes
    // back every 997 rows, from row 996 to row 19939, which is 20 times.
    EXPECT_EQ(model.filter("naslov 996"), 20u);
}

TEST(InventoryTableModel, MovingALineKeepsTheOthersInOrder)
{
    struct Case {
        std::size_t from;
        std::size_t to;
        std::vector<std::string> expected;
    };
    // The second number is where the line ends up once it has been taken out: moving a from 0 to 3
    // leaves b, c, d before it and e after it. Equal numbers change nothing.
    const Case cases[] = {
        {0, 3, {"b", "c", "d", "a", "e"}},
        {4, 0, {"e", "a", "b", "c", "d"}},
        {2, 2, {"a", "b", "c", "d", "e"}},
        {1, 2, {"a", "c", "b", "d", "e"}},
    };
    for (const Case& c : cases) {
        InventoryTableModel model;
        fill(model, {line("a", ""), line("b", ""), line("c", ""), line("d", ""), line("e", "")});
        model.move_line(c.from, c.to);
        EXPECT_EQ(column_of(model, "broj"), c.expected) << c.from << "->" << c.to;
    }
}

TEST(SortTableView, ClicksSortByDisplayCollationStablyBothWays)
{
    // Equal titles ("Б" twice, "ђ" and "Ђ" fold alike) keep their current order in both directions;
    // empty cells go last ascending and first descending; ђ falls between д and е.
    const std::vector<InventoryRow> rows = {
        line("1", "е"), line("2", "Б"), line("3", ""),  line("4", "ђ"), line("5", "Б"),
        line("6", "д"), line("7", "Ђ"), line("8", "а"), line("9", " "),
    };
    InventoryTableModel model;
    fill(model, rows);
    sort_table_view(model, "naslov", false);
    EXPECT_EQ(column_of(model, "broj"), (std::vector<std::string>{"8", "2", "5", "6", "4", "7", "1", "3", "9"}));
    sort_table_view(model, "naslov", true);
    EXPECT_EQ(column_of(model, "broj"), (std::vector<std::string>{"3", "9", "1", "4", "7", "6", "2", "5", "8"}));
    sort_table_view(model, "naslov", false);
    EXPECT_EQ(column_of(model, "broj"), (std::vector<std::string>{"8", "2", "5", "6", "4", "7", "1", "3", "9"}));
    // Numbers compare by value, not as text.
    fill(model, {line("10", ""), line("9", ""), line("100", ""), line("A2", "")});
    // Without a direction the sort is ascending. A2 is not a plain number and goes after all of
    // them.
    sort_table_view(model, "broj");
    EXPECT_EQ(column_of(model, "broj"), (std::vector<std::string>{"9", "10", "100", "A2"}));
}

TEST(SortTableView, DatesTheBookReadsSortByDateTheOtherCellsAfterThemInBothDirections)
{
    // Both forms of a date, a date the calendar lacks, texts, a date among spaces, empty cells.
    const std::pair<const char*, const char*> dates[] = {
        {"a", "15032021"}, {"b", "300289"},   {"c", "010289"},      {"d", "abc"},      {"e", ""},
        {"f", "311299"},   {"g", "01021989"}, {"h", "12.03.2001."}, {"i", " 010170 "}, {"j", "010100"},
        {"k", "010268"},   {"l", "290200"},   {"m", "290201"},      {"n", "  "},
    };
    std::vector<InventoryRow> rows;
    for (const auto& [broj, datum] : dates) {
        rows.push_back(line(broj, ""));
        rows.back()[DATUM] = datum;
    }
    // 010289 and 01021989 are one date and keep their order; two-digit years from 69 on are of
    // the 1900s, the others of the 2000s; 29 February 2001 is no date.
    const std::vector<std::string> ascending = {"i", "c", "g", "f", "j", "l", "a", "k", "h", "m", "b", "d", "e", "n"};
    // The groups turn round here: empty cells first, then the other texts, then the dates from the
    // latest to the earliest. The ties e with n and c with g still keep their order.
    const std::vector<std::string> descending = {"e", "n", "d", "b", "m", "h", "k", "a", "l", "j", "f", "c", "g", "i"};
    const ThreadCount running = std::make_shared<std::atomic<int>>(0);
    // Sorting has to give the same order with the ranks prepared in the background and without
    // them.
    for (const bool prepared : {false, true}) {
        InventoryTableModel model;
        model.hold(rows);
        if (prepared) model.prepare_in_background(running);
        model.show_all_held();
        // With nothing prepared this call must do no harm; the ranks then simply stay null, as the
        // next line checks.
        model.take_preparation();
        ASSERT_EQ(model.sort_ranks(DATUM) != nullptr, prepared);
        sort_table_view(model, "datum", false);
        EXPECT_EQ(column_of(model, "broj"), ascending) << prepared;
        sort_table_view(model, "datum", true);
        EXPECT_EQ(column_of(model, "broj"), descending) << prepared;
        // From another order, rows of one date keep it in either direction.
        sort_table_view(model, "broj", true);
        sort_table_view(model, "datum", false);
        const std::vector<std::string> order = column_of(model, "broj");
        // Sorting by broj downwards has put g before c and n before e. The sort by date keeps
        // that: i is first, then g and c, and n and e end the list.
        EXPECT_EQ(std::vector<std::string>(order.begin() + 1, order.begin() + 3), (std::vector<std::string>{"g", "c"}));
        EXPECT_EQ(std::vector<std::string>(order.end() - 2, order.end()), (std::vector<std::string>{"n", "e"}))
            << "empty cells tie";
    }
}

TEST(SortTableView, TheSelectedLineStaysSelectedAfterTheSort)
{
    InventoryTableModel model;
    fill(model, {line("3", ""), line("1", ""), line("2", "")});
    const QPersistentModelIndex selected(model.index(0, 0));
    sort_table_view(model, "broj");
    ASSERT_TRUE(selected.isValid());
    EXPECT_EQ(selected.row(), 2);
    EXPECT_EQ(model.cell(static_cast<std::size_t>(selected.row()), "broj"), "3");
}

TEST(SortTableView, DuringAFindTheSelectedCellsFollowTheirLines)
{
    InventoryTableModel model;
    fill(model, {line("3", "Роман"), line("1", "Дневник"), line("2", "Роман"), line("4", "Роман")});
    model.filter("roman");
    // The find leaves 3, 2 and 4 as rows 0, 1 and 2, so the indexes below count found lines and
    // not all lines.
    ASSERT_EQ(model.rowCount(), 3);
    const QPersistentModelIndex first(model.index(0, 1));  // 3
    const QPersistentModelIndex last(model.index(2, 0));   // 4
    sort_table_view(model, "broj", true);
    ASSERT_TRUE(first.isValid() && last.isValid());
    // After the sort the found lines read 4, 3, 2, so this index has moved from row 0 to row 1 and
    // the other from row 2 to row 0. The column has to come along unchanged.
    EXPECT_EQ(model.shown_line(static_cast<std::size_t>(first.row()))[BROJ], "3");
    EXPECT_EQ(first.column(), 1);
    EXPECT_EQ(model.shown_line(static_cast<std::size_t>(last.row()))[BROJ], "4");
    EXPECT_EQ(last.row(), 0);
    EXPECT_EQ(column_of(model, "broj"), (std::vector<std::string>{"4", "3", "2", "1"})) << "every line is sorted";
}

TEST(InventoryTableModel, AReorderThatIsNoPermutationIsRefused)
{
    InventoryTableModel model;
    fill(model, {line("a", ""), line("b", ""), line("c", "")});
    // Too few positions, one given twice and one past the end are each refused before anything
    // moves, as the unchanged column shows afterwards.
    EXPECT_THROW(model.reorder({0, 1}), std::invalid_argument);
    EXPECT_THROW(model.reorder({0, 0, 1}), std::invalid_argument);
    EXPECT_THROW(model.reorder({0, 1, 3}), std::invalid_argument);
    EXPECT_EQ(column_of(model, "broj"), (std::vector<std::string>{"a", "b", "c"}));
    // Each entry names the current position of the line that goes there: {2, 0, 1} takes c first,
    // then a and b.
    model.reorder({2, 0, 1});
    EXPECT_EQ(column_of(model, "broj"), (std::vector<std::string>{"c", "a", "b"}));
    // Orders compose: a second reorder and a move act on the current positions.
    model.reorder({1, 2, 0});
    EXPECT_EQ(column_of(model, "broj"), (std::vector<std::string>{"a", "b", "c"}));
    model.move_line(0, 2);
    EXPECT_EQ(column_of(model, "broj"), (std::vector<std::string>{"b", "c", "a"}));
    // The view's own access has to follow the same order as cell, also after several changes in a
    // row.
    EXPECT_EQ(model.data(model.index(2, 0)).toString().toStdString(), "a");
}

}  // namespace
}  // namespace ledvora

/*
 * Checks the path from catalogue values to the text printed in the PDF book. Thirteen inventory
 * values are folded into nine print values, then dates and codes are turned into readable words,
 * and the rows are narrowed to a range of inventory numbers and counted in the summary sentences.
 * The first tests feed hand-made values straight to these steps. The later ones write a temporary
 * database and require the rows read from it to match what the same steps give on rows held in
 * memory.
 */
#include "inventory/inventory_row.hpp"
#include "base/failure.hpp"
#include "generator/catalogue_generator.hpp"
#include "pdf_test_support.hpp"
#include "inventory/book_codes.hpp"
#include "inventory/pdf_date.hpp"
#include "print/book_form.hpp"
#include "print/print_row.hpp"
#include "print/row_selection.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ledvora {
namespace {

using print::printed_cells;
using print::summary_lines;
using test::numbered_row;
using test::TempDir;
using test::write_working_database;

// Sets only the five values that make up a description. `InventoryRow row{}` leaves the rest
// empty, so the expected text depends on these arguments alone.
InventoryRow row_with(std::string autor, std::string naslov, std::string mesto, std::string izdavac, std::string godina)
{
    InventoryRow row{};
    row[AUTOR] = std::move(autor);
    row[NASLOV] = std::move(naslov);
    row[MESTO] = std::move(mesto);
    row[IZDAVAC] = std::move(izdavac);
    row[GODINA] = std::move(godina);
    return row;
}

TEST(PrintRow, DescriptionJoinsTheNonEmptyParts)
{
    // Two separators are at work: "; " between author, title and imprint, and ", " inside the
    // imprint of place, publisher and year. With the place empty, "P" and "1999" still give "P,
    // 1999", with no stray separator before them.
    const std::pair<InventoryRow, std::string> cases[] = {
        {row_with("A", "T", "", "P", "1999"), "A; T; P, 1999"},
        {row_with("A", "T", "M", "P", "1999"), "A; T; M, P, 1999"},
        {row_with("", "", "", "", "1999"), "1999"},
        {row_with("", "", "", "", ""), ""},
        {row_with("", "Наслов", "Београд", "", ""), "Наслов; Београд"},
        // White space is content and nothing is trimmed.
        {row_with(" ", "T ", "", "", ""), " ; T "},
    };
    for (const auto& [row, expected] : cases) EXPECT_EQ(book_description(row), expected) << expected;
}

TEST(PrintRow, NineValuesInTheirOrderUnchanged)
{
    // The five values from author to year become one description, so 13 values become 13 - 5 + 1 =
    // 9. The date "010203" and the code "t" stay raw here, because printed_cells converts them
    // later.
    const InventoryRow row{"12", "010203", "Аутор", "Наслов", "", "", "", "t", "24 cm", "k", "500", "A-1", "<b>"};
    const PrintRow expected{"12", "010203", "Аутор; Наслов", "t", "24 cm", "k", "500", "A-1", "<b>"};
    EXPECT_EQ(print_row(row), expected);
}

TEST(FormatPdfDate, Examples)
{
    // Two-digit years turn at 69: "69" gives 1969 while "68" gives 2068. The day is checked
    // against the real calendar, so 29 February passes in 2000 and fails in 1900, and year 0000 is
    // refused while 0001 is accepted. A value that is no date comes back as text, but still
    // without its surrounding white space, the no-break space included.
    const std::pair<std::optional<std::string_view>, std::string> cases[] = {
        {"010203", "01.02.2003."},
        {"311299", "31.12.1999."},
        {"010169", "01.01.1969."},
        {"010168", "01.01.2068."},
        {" 15032024 ", "15.03.2024."},
        {"290200", "29.02.2000."},
        {"29022024", "29.02.2024."},
        {"31129999", "31.12.9999."},
        {"01010001", "01.01.0001."},
        // No such calendar date.
        {"290201", "290201"},
        {"31042020", "31042020"},
        {"29021900", "29021900"},
        {"01010000", "01010000"},
        {"001299", "001299"},
        {"011399", "011399"},
        // Not six or eight ASCII digits.
        {"1234567", "1234567"},
        {"01-02-03", "01-02-03"},
        {"15.03.2024", "15.03.2024"},
        {"\u0661\u0660\u0662\u0660\u0660\u0663", "\u0661\u0660\u0662\u0660\u0660\u0663"},
        {"\u00A0 abc\t", "abc"},
        {"", ""},
        {std::nullopt, ""},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(format_pdf_date(value), expected) << value.value_or("(absent)");
    }
}

TEST(PrintedCells, CodesMapOnlyWhenEqualToACode)
{
    // The match is exact: another letter case, an added space or a list of codes leaves the value
    // as it was.
    const std::pair<std::string, std::string> bindings[] = {
        {"t", "тврди"}, {"m", "меки"}, {"T", "T"}, {"t ", "t "}, {"t; m", "t; m"}, {"", ""},
    };
    for (const auto& [value, expected] : bindings) EXPECT_EQ(printed_binding(value), expected) << value;
    const std::pair<std::string, std::string> acquisitions[] = {
        {"k", "куповина"}, {"r", "размена"}, {"p", "поклон"}, {"P", "P"}, {" p", " p"}, {"k; p", "k; p"},
    };
    for (const auto& [value, expected] : acquisitions) EXPECT_EQ(printed_acquisition(value), expected) << value;

    // Codes are also put in columns that don't hold them: "m" after the binding and "k" at the end
    // must survive, which shows that the column decides the conversion and not the value.
    const PrintRow printed = printed_cells(PrintRow{"1", "010203", "О", "t", "m", "p", "", "", "k"});
    EXPECT_EQ(printed, (PrintRow{"1", "01.02.2003.", "О", "тврди", "m", "поклон", "", "", "k"}));
}

TEST(SummaryLines, CountRangeAndIncluded)
{
    // An absent bound is worded as the beginning or the end of the range.
    EXPECT_EQ(summary_lines(12, std::nullopt, std::nullopt, 3),
              (std::array<std::string, 3>{"Укупан број записа: 12",
                                          "Одабрани опсег инвентарних бројева од почетка до краја.",
                                          "Укупно инвентарисаних јединица библиотечке грађе (књига): 3"}));
    // An absent total is printed as unknown, a bound loses its surrounding spaces, and markup
    // characters in it stay literal.
    const auto bounded = summary_lines(std::nullopt, " 10 ", "<b>&20", 0);
    EXPECT_EQ(bounded[0], "Укупан број записа: непознат");
    EXPECT_EQ(bounded[1], "Одабрани опсег инвентарних бројева од 10 до <b>&20.");
    EXPECT_EQ(bounded[2], "Укупно инвентарисаних јединица библиотечке грађе (књига): 0");
}

std::vector<std::string> numbers_of(const std::vector<PrintRow>& rows)
{
    std::vector<std::string> numbers;
    for (const PrintRow& row : rows) numbers.push_back(row[PRINT_BROJ]);
    return numbers;
}

// Fills only the first cell, the one numbers_of reads back, and leaves the others empty.
std::vector<PrintRow> rows_numbered(const std::vector<std::string>& numbers)
{
    std::vector<PrintRow> rows;
    for (const std::string& number : numbers) rows.push_back(PrintRow{number});
    return rows;
}

TEST(SelectPrintRows, BlankNumbersNeverAndBoundsInclusiveByKey)
{
    // "015" counts as 15 and "010" as 10, "20A" falls between 20 and 21, and "A1" comes after the
    // plain numbers, so 22 to 99 leaves it out. Blank numbers are dropped even when neither bound
    // is set.
    const std::vector<std::string> numbers = {"9", "10", "015", "20", "20A", "21", "", " \t", "A1"};
    struct Case {
        std::optional<std::string> first, last;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, {"9", "10", "015", "20", "20A", "21", "A1"}},
        {"10", "20", {"10", "015", "20"}},
        {"11", "19", {"015"}},  // bounds that match no row still limit by key
        {"010", std::nullopt, {"10", "015", "20", "20A", "21", "A1"}},
        {std::nullopt, "9", {"9"}},
        {"22", "99", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numbers_of(select_print_rows(rows_numbered(numbers), c.first, c.last)), c.expected)
            << c.first.value_or("-") << ".." << c.last.value_or("-");
    }
}

TEST(SelectedPdfRows, ReadsTheExportedRowsInOrder)
{
    TempDir dir;
    const auto db = dir / "w.sqlite";
    // The cell "12; 5" expands into two rows, each in its place; the empty number is dropped.
    write_working_database(db,
                           {numbered_row("12; 5", "Двоје"), numbered_row("", "Без броја"), numbered_row("7", "Седам")});
    // pdf_rows sorts by number and still lists the blank one, last; it is the selection below that
    // removes it.
    EXPECT_EQ(numbers_of(pdf_rows(db)), (std::vector<std::string>{"5", "7", "12", ""}));
    const std::vector<PrintRow> selected = selected_pdf_rows(db, "6", std::nullopt);
    EXPECT_EQ(numbers_of(selected), (std::vector<std::string>{"7", "12"}));
    // The row numbered 12 carries the title of the cell it was split from.
    EXPECT_EQ(selected[1][PRINT_OPIS], "Двоје");
}

TEST(SelectedPdfRows, RowsMadeAsTheyAreReadAreTheExportedRowsMadeAfterwards)
{
    // A generated catalogue: cells of several numbers, numbers out of order, repeated copies.
    TempDir dir;
    const auto db = dir / "w.sqlite";
    generator::CatalogueState catalogue(5);
    std::int64_t id = 0;
    // The source hands out records 1 to 400 and then an empty optional, which ends the import.
    import_records(
        [&]() -> std::optional<SourceRecord> {
            if (id >= 400) return std::nullopt;
            return generator::next_source_record(catalogue, ++id);
        },
        db, "ISO");
    std::vector<PrintRow> expected;
    for (InventoryRow& row : export_rows(db)) expected.push_back(print_row(std::move(row)));
    // More rows than the 400 records means that some cells really were split into several numbers;
    // without that the comparisons below would prove little.
    ASSERT_GT(expected.size(), 450u);
    EXPECT_EQ(pdf_rows(db), expected);
    // The book's rows, each read when its turn comes, are the same rows selected.
    using Bound = std::optional<std::string>;
    // The first element names the pair type, which lets the two plain braced pairs convert to it.
    // It also stands for the range open at both ends.
    for (const auto& [first, last] : {std::pair<Bound, Bound>{}, {"100", "300"}, {"5", std::nullopt}}) {
        EXPECT_EQ(selected_pdf_rows(db, first, last), select_print_rows(expected, first, last))
            << first.value_or("-") << ".." << last.value_or("-");
    }
}

TEST(SelectedPdfRows, TheRangeFailsBeforeAnyRowIsRead)
{
    TempDir dir;
    const auto missing_tables = dir / "empty.sqlite";
    // SQLite opens a zero-byte file as a database with no tables, so any attempt to read rows from
    // it fails.
    test::write_file(missing_tables, "");
    // A blank bound is refused and not taken as open; only an absent one is open. The last pair is
    // reversed by number, though as plain text "10" would sort before "9".
    const std::pair<std::optional<std::string>, std::optional<std::string>> ranges[] = {
        {" ", std::nullopt},
        {std::nullopt, ""},
        {"10", "9"},
    };
    for (const auto& [first, last] : ranges) {
        EXPECT_THROW(selected_pdf_rows(missing_tables, first, last), Failure);
    }
    // A valid range gets past the check and reaches the missing tables, so the error type is left
    // open here.
    EXPECT_ANY_THROW(selected_pdf_rows(missing_tables, "9", "10"));  // the database's own failure
}

}  // namespace
}  // namespace ledvora

/*
 * Writes small workbook packages to a temporary folder and checks what read_workbook makes of
 * them: the data rows, and the record count taken from cell N1. A test puts raw sheet XML into a
 * PackageOptions; read_package then gives the content, while failure_of gives the failure's text.
 * Expected rows are written with row_of, so a test names only the leading columns it cares about.
 * The tests share no state, since each read gets a folder and a package of its own.
 */
#include "exchange/workbook_reader.hpp"
#include "base/failure.hpp"
#include "test_support.hpp"
#include "workbook_test_support.hpp"

#include <gtest/gtest.h>

namespace ledvora {
namespace {

using test::header_row;
using test::PackageOptions;
using test::text_cell;

// The content comes back by value, so it stays usable after `dir` has gone with the end of the
// call.
WorkbookContent read_package(const PackageOptions& options)
{
    test::TempDir dir;
    // A Cyrillic name, so each read also takes a non-ASCII path through the ZIP writer and the
    // reader.
    const auto path = dir / "табела.xlsx";
    test::write_zip(path, test::workbook_package(options));
    return read_workbook(path);
}

std::string failure_of(const PackageOptions& options)
{
    return test::failure_message([&] { read_package(options); });
}

// Fills the row from column A onward and leaves the rest empty: {"", "x"} sets only B. The index
// is not checked, so `first` must not hold more values than a row has columns.
InventoryRow row_of(std::initializer_list<std::string> first)
{
    InventoryRow row;
    std::size_t i = 0;
    for (const std::string& value : first) row[i++] = value;
    return row;
}

// One text for all bad headers, whichever cell is at fault.
constexpr std::string_view HEADER_FAILURE = "Изабрана табела не садржи исправне колоне за учитавање";

// The marker has to be a text cell holding exactly "MFN=" and ASCII digits. Leading zeros are
// dropped, so "0042" gives "42" and "000" gives "0". A blank on either side, small letters, no
// digits or Arabic-Indic digits give an empty count, and so do a plain number and a formula whose
// stored value reads MFN=42.
TEST(WorkbookReader, MarkerGivesTheCountOnlyWhenExact)
{
    const struct {
        // Raw XML put after the labels; an empty string leaves N1 out of the row.
        std::string n1;
        const char* count;
    } cases[] = {
        {text_cell("N1", "MFN=42"), "42"}, {text_cell("N1", "MFN=0042"), "42"},
        {text_cell("N1", "MFN=000"), "0"}, {"<c r=\"N1\" t=\"s\"><v>0</v></c>", "7"},
        {text_cell("N1", "MFN=42 "), ""},  {text_cell("N1", " MFN=42"), ""},
        {text_cell("N1", "mfn=42"), ""},   {text_cell("N1", "MFN="), ""},
        {text_cell("N1", "MFN=4x2"), ""},  {text_cell("N1", "MFN=٤٢"), ""},
        {"<c r=\"N1\"><v>42</v></c>", ""}, {"<c r=\"N1\" t=\"str\"><f>\"MFN=\"&amp;42</f><v>MFN=42</v></c>", ""},
        {"<c r=\"N1\" s=\"1\"/>", ""},     {"", ""},
    };
    for (const auto& c : cases) {
        PackageOptions options;
        options.sheet_data = header_row(c.n1) + "<row r=\"2\">" + text_cell("A2", "1") + "</row>";
        // Only the case with t="s" refers to this item: its index 0 leads to "MFN=7" and so to the
        // count "7".
        options.shared_strings = "<si><t>MFN=7</t></si>";
        const WorkbookContent content = read_package(options);
        EXPECT_EQ(content.record_count, c.count) << c.n1;
        // A marker that is not accepted is no failure: the data row is still read.
        EXPECT_EQ(content.rows.size(), 1u);
    }
}

TEST(WorkbookReader, HeaderMustBeTheLabelsAndNothingPastN)
{
    std::string blank_after_label = header_row();
    // Both find and size count bytes, so the replacement covers the whole Cyrillic label.
    blank_after_label.replace(blank_after_label.find("Инвентарни број"), std::string("Инвентарни број").size(),
                              "Инвентарни број ");
    // Nothing trades places here: the author's label is overwritten, so "Наслов" stands in two
    // columns.
    std::string swapped = header_row();
    swapped.replace(swapped.find("Аутор"), std::string("Аутор").size(), "Наслов");
    // After the two altered labels come a header in row 2, cells past N in row 1 (text, empty
    // text, a number, and a boolean in the last column XFD), an empty row 1 before the labels, and
    // a sheet with no rows. An empty inline string in O1 is enough to refuse the header.
    const std::string cases[] = {
        blank_after_label,
        swapped,
        header_row({}, 2),
        header_row(text_cell("O1", "белешка")),
        header_row("<c r=\"O1\" t=\"inlineStr\"><is><t></t></is></c>"),
        header_row("<c r=\"P1\"><v>1</v></c>"),
        header_row("<c r=\"XFD1\" t=\"b\"><v>0</v></c>"),
        "<row r=\"1\"/>" + header_row({}, 2),
        "",
    };
    for (const std::string& sheet : cases) {
        PackageOptions options;
        options.sheet_data = sheet;
        EXPECT_EQ(failure_of(options), HEADER_FAILURE) << sheet;
    }

    // A cell past N that has only a style is allowed. In data rows N and O are ignored, so only
    // the 7 remains, and the gap between rows 1 and 5 gives no empty rows.
    PackageOptions fine;
    fine.sheet_data = header_row("<c r=\"O1\" s=\"1\"/>") + "<row r=\"5\">" + text_cell("A5", "7") +
                      text_cell("N5", "напомена") + text_cell("O5", "белешка") + "</row>";
    const WorkbookContent content = read_package(fine);
    ASSERT_EQ(content.rows.size(), 1u);
    EXPECT_EQ(content.rows[0], row_of({"7"}));
}

TEST(WorkbookReader, RowsAreTakenAsTheyStandAndEmptyOnesSkipped)
{
    PackageOptions options;
    // Rows 3 and 4 have no text in any cell and are dropped, while row 6 stays because a single
    // blank is a value. In row 9 the cells without a reference take A and B in turn, and the last
    // row has no number of its own. Rows 2, 6, 9 and 10 make the four expected.
    options.sheet_data = header_row() + "<row r=\"2\">" + text_cell("A2", "1") + text_cell("M2", "крај") + "</row>" +
                         "<row r=\"3\">" + text_cell("B3", "") + "<c r=\"C3\" t=\"s\"/><c r=\"D3\" s=\"0\"/></row>" +
                         "<row r=\"4\"/>" + "<row r=\"6\">" + text_cell("E6", " ") + "</row>" +
                         "<row r=\"9\"><c t=\"inlineStr\"><is><t>a</t></is></c><c t=\"inlineStr\"><is><t>b</t></is></c>"
                         "<c r=\"O9\"><v>1</v></c></row>"
                         "<row><c r=\"A10\" t=\"str\"><v>  ред\nдва  </v></c></row>";
    const WorkbookContent content = read_package(options);
    ASSERT_EQ(content.rows.size(), 4u);
    InventoryRow first = row_of({"1"});
    // Index 12 is column M, the last of the thirteen.
    first[12] = "крај";
    EXPECT_EQ(content.rows[0], first);
    EXPECT_EQ(content.rows[1], row_of({"", "", "", "", " "}));
    EXPECT_EQ(content.rows[2], row_of({"a", "b"}));
    EXPECT_EQ(content.rows[3], row_of({"  ред\nдва  "}));
}

TEST(WorkbookReader, StringsOfEveryForm)
{
    PackageOptions options;
    // Item 1 is split into runs that are joined, while its phonetic text "ФОН" is left out. In
    // item 2 _x000D_ is a carriage return and _x005F_ an underscore; the result "_x0041_" must not
    // be decoded a second time into "A".
    options.shared_strings =
        "<si><t>обичан</t></si>"
        "<si><r><rPr><b/></rPr><t>бо</t></r><r><t xml:space=\"preserve\">гат </t></r><rPh sb=\"0\" eb=\"1\"><t>ФОН</t></rPh>"
        "<phoneticPr fontId=\"1\"/></si>"
        "<si><t>a_x000D_b_x005F_x0041_</t></si>"
        "<si><t/></si>";
    options.sheet_data =
        header_row() +
        "<row r=\"2\">"
        "<c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"s\"><v>1</v></c><c r=\"C2\" t=\"s\"><v>2</v></c>"
        "<c r=\"D2\" t=\"s\"><v>3</v></c>"
        "<c r=\"E2\" t=\"inlineStr\"><is><r><t>у</t></r><r><t>линији</t></r><rPh><t>x</t></rPh></is></c>"
        "<c r=\"F2\" t=\"inlineStr\"><is><t>&lt;&amp;&gt; &#x0416;</t></is></c>"
        "</row>";
    const WorkbookContent content = read_package(options);
    ASSERT_EQ(content.rows.size(), 1u);
    EXPECT_EQ(content.rows[0], row_of({"обичан", "богат ", "a\rb_x0041_", "", "улинији", "<&> Ж"}));
}

TEST(WorkbookReader, FormulasAreTheirTextNeverTheirValue)
{
    PackageOptions options;
    // The text of the shared formula stands only in B2; C2, B3 and C3 carry just its index. Their
    // text comes from moving the relative references by the distance from B2: one column right
    // turns A2 into B2, one row down turns it into A3. The array formula in D3 has its own text
    // and is taken unmoved.
    options.sheet_data = header_row() +
                         "<row r=\"2\"><c r=\"A2\"><f>1+1</f><v>2</v></c>"
                         "<c r=\"B2\" t=\"str\"><f t=\"shared\" ref=\"B2:C3\" si=\"0\">A2&amp;\"x\"</f><v>2x</v></c>"
                         "<c r=\"C2\" t=\"str\"><f t=\"shared\" si=\"0\"/><v>2xx</v></c>"
                         "<c r=\"D2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
                         "<c r=\"E2\" t=\"e\"><v>#N/A</v></c><c r=\"F2\" t=\"b\"><v>1</v></c>"
                         "<c r=\"G2\" t=\"b\"><v>0</v></c></row>"
                         "<row r=\"3\"><c r=\"B3\" t=\"str\"><f t=\"shared\" si=\"0\"/><v>2x</v></c>"
                         "<c r=\"C3\" t=\"str\"><f t=\"shared\" si=\"0\"/><v>2xx</v></c>"
                         "<c r=\"D3\"><f t=\"array\" ref=\"D3\">SUM($A$2:A2*2)</f><v>4</v></c></row>";
    const WorkbookContent content = read_package(options);
    ASSERT_EQ(content.rows.size(), 2u);
    EXPECT_EQ(content.rows[0], row_of({"=1+1", "=A2&\"x\"", "=B2&\"x\"", "=1/0", "#N/A", "True", "False"}));
    EXPECT_EQ(content.rows[1], row_of({"", "=A3&\"x\"", "=B3&\"x\"", "=SUM($A$2:A2*2)"}));
}

TEST(WorkbookReader, NumberFormatsAndDateSystems)
{
    // A cell's s counts from zero into cellXfs. The entry in cellStyleXfs has a date format at
    // index 0, so looking there instead would turn the 12.5 in D2 into a date.
    const std::string styles =
        "<styleSheet xmlns=\"" + test::MAIN_NS +
        "\"><numFmts count=\"3\">"
        "<numFmt numFmtId=\"164\" formatCode=\"00000\"/><numFmt numFmtId=\"165\" formatCode=\"dd.mm.yyyy\"/>"
        "<numFmt numFmtId=\"166\" formatCode=\"hh:mm:ss\"/></numFmts>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"165\"/></cellStyleXfs>"
        "<cellXfs count=\"5\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"165\"/><xf numFmtId=\"14\"/><xf numFmtId=\"166\"/></cellXfs></styleSheet>";
    // A2 is padded to five digits, but I2, with the same style and the value "42.0", gives a plain
    // "42". Style 9 in F2 is past the five defined, so its number stays as it is. In E2 the
    // fraction times 86,400 is 37,230 seconds, or 10:20:30.
    const std::string row =
        "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>42</v></c><c r=\"B2\" s=\"2\"><v>45366</v></c><c r=\"C2\"><v>42</v></c>"
        "<c r=\"D2\" s=\"0\"><v>12.5</v></c><c r=\"E2\" s=\"4\"><v>0.43090277777777775</v></c>"
        "<c r=\"F2\" s=\"9\"><v>7</v></c><c r=\"G2\" s=\"3\"><v>45366</v></c>"
        "<c r=\"H2\" t=\"d\"><v>2024-03-15T10:20:30</v></c><c r=\"I2\" s=\"1\"><v>42.0</v></c></row>";
    PackageOptions options;
    options.styles = styles;
    options.sheet_data = header_row() + row;
    EXPECT_EQ(read_package(options).rows.at(0), row_of({"00042", "15032024", "42", "12.5", "10:20:30", "7",
                                                        "2024-03-15T00:00:00", "2024-03-15T10:20:30", "42"}));

    // The 1904 system counts from a day 1,462 days later, so 45366 moves from 15 March 2024 to 16
    // March 2028. The time of day and the ISO date in H2 do not depend on it.
    options.workbook_pr = "date1904=\"1\"";
    EXPECT_EQ(read_package(options).rows.at(0), row_of({"00042", "16032028", "42", "12.5", "10:20:30", "7",
                                                        "2028-03-16T00:00:00", "2024-03-15T10:20:30", "42"}));
}

}  // namespace
}  // namespace ledvora

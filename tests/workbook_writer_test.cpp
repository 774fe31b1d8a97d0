/*
 * Writes workbooks with write_workbook and checks them from two sides: through read_workbook, to
 * see that each text comes back, and in the raw sheet XML, for what the reader does not tell, such
 * as cell kinds, the filter's range and styles. The failing cases check how the message names the
 * faulty value and that the target keeps its old content.
 */
#include "exchange/sheet_limits.hpp"
#include "exchange/workbook_layout.hpp"
#include "exchange/workbook_reader.hpp"
#include "exchange/workbook_writer.hpp"
#include "exchange/zip_archive.hpp"
#include "base/failure.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace ledvora {
namespace {

using namespace std::string_literals;

// Goes around read_workbook and takes the sheet part straight from the archive. The limit of 2^30
// is far above the size of these sheets.
std::string sheet_xml(const std::filesystem::path& path)
{
    const ZipArchive archive(test::read_file(path), "x");
    return archive.read("xl/worksheets/sheet1.xml", PartLimits{std::uint64_t{1} << 30});
}

// Every character and shape of text that has to come back exactly.
std::vector<InventoryRow> awkward_rows()
{
    std::string controls;
    // All 32 characters from NUL to 0x1F. Appending them one by one keeps the NUL, which would end
    // a string literal.
    for (char c = 0; c < 0x20; ++c) controls += c;
    std::string longest;  // the most a cell holds, in two-byte letters
    // The text has twice as many bytes as characters, so a limit counted in bytes would wrongly
    // refuse it.
    for (std::size_t i = 0; i < MAX_CELL_TEXT; ++i) longest += "ж";
    // The first row has outer blanks, three kinds of line break, characters XML does not allow
    // (controls and U+FFFF) and text that already looks like an _xHHHH_ escape. "MFN=3" stands in
    // M, where it is a note and not the marker. The last row looks like formulas, numbers, a
    // boolean, an error and a date, all of which have to stay text.
    return {
        {"00042", "15032024", "  Петровић, Петар  ", "Наслов\nу два реда", "Место\r\nи\rкрај", "=A1+1", "1e5",
         "Ћирилица ЉЊЏ ђ", "\t", controls, "_x0041_ и _x005F_ и _x000D_", "\xEF\xBF\xBF 😀", " "},
        {"7", "", "", "", "", "", "", "", "", "", "", "", "MFN=3"},
        {"", "", "", "", "", "", "", "", "", "", "", "", longest},
        {"8", "=SUM(A1:A2)", "'apostrof", "\"наводници\"", "<&>", "0", "-0", "TRUE", "#N/A", "1/2", "", "", ""},
    };
}

TEST(WorkbookWriter, EveryTextReadsBackExactly)
{
    test::TempDir dir;
    const auto path = dir / "књига.xlsx";
    const std::vector<InventoryRow> rows = awkward_rows();
    write_workbook(rows, 1234, path);
    const WorkbookContent content = read_workbook(path);
    EXPECT_EQ(content.record_count, "1234");
    ASSERT_EQ(content.rows.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < COLUMN_COUNT; ++c) EXPECT_EQ(content.rows[r][c], rows[r][c]) << r << " " << c;
    }

    // Every value is a text cell, never a formula or a number.
    const std::string xml = sheet_xml(path);
    EXPECT_EQ(xml.find("<f>"), std::string::npos);
    EXPECT_EQ(xml.find("<v>"), std::string::npos);
    // Four rows under the header end at row 5. The range stops at M, so the marker in N is outside
    // the filter.
    EXPECT_NE(xml.find("<autoFilter ref=\"A1:M5\"/>"), std::string::npos);
}

TEST(WorkbookWriter, HeaderOnlyWorkbookKeepsAStyledEmptyMarker)
{
    test::TempDir dir;
    const auto path = dir / "prazna.xlsx";
    // nullopt means that no count is known; it reads back as an empty text, not as "0".
    write_workbook({}, std::nullopt, path);
    const WorkbookContent content = read_workbook(path);
    EXPECT_TRUE(content.rows.empty());
    EXPECT_EQ(content.record_count, "");

    const std::string xml = sheet_xml(path);
    EXPECT_NE(xml.find("<autoFilter ref=\"A1:M1\"/>"), std::string::npos);
    // N1 exists, empty, with the style of A1.
    const std::string a1_start = "<c r=\"A1\" s=\"";
    const std::size_t a1 = xml.find(a1_start);
    ASSERT_NE(a1, std::string::npos) << xml;
    const std::size_t style_start = a1 + a1_start.size();
    // Takes what stands between the quote after s= and the next one, so the check on N1 does not
    // depend on which style number the writer chose.
    const std::string style = xml.substr(style_start, xml.find('"', style_start) - style_start);
    ASSERT_FALSE(style.empty());
    // The self-closing tag shows that the cell has no content.
    EXPECT_NE(xml.find("<c r=\"N1\" s=\"" + style + "\"/>"), std::string::npos) << xml;
}

TEST(WorkbookWriter, TooLongTextFailsBeforeTheTargetIsWritten)
{
    test::TempDir dir;
    const auto target = dir / "stara.xlsx";
    test::write_file(target, "претходни садржај");
    std::string emoji;
    for (std::size_t i = 0; i < MAX_CELL_TEXT / 2 + 1; ++i) emoji += "😀";  // 32,768 UTF-16 units
    const struct {
        InventoryRow row;
        const char* names;
    } cases[] = {
        {{"00042", "", "", std::string(MAX_CELL_TEXT + 1, 'a')}, "инвентарни број 00042"},
        {{"15", "", "", "", "", "", "", "", "", "", "", "", emoji}, "„Напомена“"},
        {{"", "", std::string(MAX_CELL_TEXT - 6, '_') + "_x0041_"}, "3. реду табеле (без инвентарног броја)"},
    };
    for (const auto& c : cases) {
        // The good row takes row 2 under the header, so the faulty one stands in row 3, as the
        // third case expects. That case is one character over the limit: MAX_CELL_TEXT - 6
        // underscores and the seven of "_x0041_".
        const std::vector<InventoryRow> rows = {InventoryRow{"1"}, c.row};
        try {
            write_workbook(rows, 2, target);
            // Reached only when write_workbook accepted the text.
            ADD_FAILURE() << c.names;
        } catch (const Failure& failure) {
            const std::string text = failure.what();
            EXPECT_TRUE(text.starts_with("Није могуће уписати Excel фајл „" + test::path_text(target) + "“: вредност"))
                << text;
            EXPECT_NE(text.find(c.names), std::string::npos) << text;
            EXPECT_NE(text.find(" дужа је од 32.767 знакова"), std::string::npos) << text;
        }
        // Compared after each case, so a target that was emptied or half written before the
        // failure would show.
        EXPECT_EQ(test::read_file(target), "претходни садржај");
    }
}

TEST(WorkbookWriter, UnwritableTargetFailsWithTheWritersText)
{
    test::TempDir dir;
    const auto target = dir / "нема/фасцикле.xlsx";
    const std::string text = test::user_text([&] { write_workbook({}, 1, target); });
    EXPECT_TRUE(text.starts_with("Није могуће уписати Excel фајл „" + test::path_text(target) + "“: ")) << text;
    // The missing folder is not created on the way to the failure.
    EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
}

}  // namespace
}  // namespace ledvora

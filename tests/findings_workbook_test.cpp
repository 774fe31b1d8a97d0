/*
 * Checks the workbook of findings by writing it and reading it back through the project's own
 * archive and sheet readers. read_sheet returns both the parsed cells and the sheet's XML, because
 * the filter, the frozen pane and the absence of formulas show only in the XML. The tests cover
 * the full table, a table without findings, and failures that must leave the earlier file as it
 * was.
 */
#include "exchange/findings_workbook.hpp"
#include "exchange/sheet_reader.hpp"
#include "exchange/shared_strings.hpp"
#include "exchange/workbook_writer.hpp"
#include "exchange/zip_archive.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ledvora {
namespace {

constexpr PartLimits ANY_SIZE{std::uint64_t{1} << 30};

struct ReadSheet {
    std::vector<std::vector<SheetCell>> rows;  // columns A to E
    std::string xml;
};

// The empty SharedStrings means that the texts are expected in the cells themselves, not in a
// shared table. The callback compares the row number before it appends, so with two rows stored
// the next must be number 3 and a gap is noticed. Copying the first columns needs a row at least
// as wide as the header; cells beyond it must be empty.
ReadSheet read_sheet(const std::filesystem::path& path)
{
    const ZipArchive archive(path);
    ReadSheet sheet;
    sheet.xml = archive.read("xl/worksheets/sheet1.xml", ANY_SIZE);
    read_sheet_rows(archive, "xl/worksheets/sheet1.xml", SharedStrings{}, [&](SheetRow& row) {
        EXPECT_EQ(row.number, static_cast<std::int64_t>(sheet.rows.size() + 1)) << "rows follow each other";
        sheet.rows.emplace_back(row.cells.begin(), row.cells.begin() + FINDINGS_HEADER.size());
        EXPECT_FALSE(row.value_past_kept);
        for (std::size_t c = FINDINGS_HEADER.size(); c < row.cells.size(); ++c) {
            EXPECT_EQ(row.cells[c].kind, SheetCell::Kind::Empty);
        }
    });
    return sheet;
}

// These values would change if they were not written as text: "00057" would lose its zeros, "1e5"
// would become 100000 and "=A1+1" a formula. The record number 9000000000 does not fit in 32 bits,
// and the last finding has an empty number and title.
std::vector<Finding> sample_findings()
{
    return {
        {FindingKind::repeated_number, 0, "00057", 12, "=A1+1", "2 пута"},
        {FindingKind::unknown_code, 3, "1e5", 3, "Наслов\nу два реда", "Врста повеза „x“ у 1 реду"},
        {FindingKind::no_inventory_number, 4, "", 9000000000, "", "не штампа се у књизи"},
    };
}

TEST(FindingsWorkbook, OneTextRowPerFindingUnderTheCorrectionWorkbooksHeaderStyle)
{
    test::TempDir dir;
    const auto path = dir / "провера.xlsx";
    // The target exists beforehand, so the write has to replace a file and not just create one.
    test::write_file(path, "претходни садржај");
    const std::vector<Finding> findings = sample_findings();
    write_findings_workbook(path, findings);

    const ReadSheet sheet = read_sheet(path);
    ASSERT_EQ(sheet.rows.size(), findings.size() + 1);
    for (std::size_t c = 0; c < FINDINGS_HEADER.size(); ++c) {
        EXPECT_EQ(sheet.rows[0][c].kind, SheetCell::Kind::Text);
        EXPECT_EQ(sheet.rows[0][c].value, FINDINGS_HEADER[c]);
        // Style 0 is the default format, which the data cells below must have; the header needs
        // another, the same in all its columns.
        EXPECT_NE(sheet.rows[0][c].style, 0u) << "the header style";
        EXPECT_EQ(sheet.rows[0][c].style, sheet.rows[0][0].style);
    }
    for (std::size_t r = 0; r < findings.size(); ++r) {
        const Finding& f = findings[r];
        const std::vector<std::string> expected = {std::string(finding_kind_name(f.kind)), f.number,
                                                   std::to_string(f.record_id), f.title, f.detail};
        for (std::size_t c = 0; c < expected.size(); ++c) {
            const SheetCell& cell = sheet.rows[r + 1][c];
            // The library leaves out a cell of empty text.
            EXPECT_EQ(cell.kind, expected[c].empty() ? SheetCell::Kind::Empty : SheetCell::Kind::Text) << r << c;
            EXPECT_EQ(cell.value, expected[c]) << r << " " << c;
            EXPECT_EQ(cell.style, 0u);
        }
    }
    // Without <f> the title "=A1+1" is no formula, and without <v> no cell holds a number or an
    // index into shared strings.
    EXPECT_EQ(sheet.xml.find("<f>"), std::string::npos);
    EXPECT_EQ(sheet.xml.find("<v>"), std::string::npos);
    // Three findings and the header make four rows, hence A1:E4. The pane keeps two columns and
    // one row in place, so scrolling starts at C2.
    EXPECT_TRUE(test::contains(sheet.xml, "<autoFilter ref=\"A1:E4\"/>")) << sheet.xml;
    EXPECT_TRUE(test::contains(sheet.xml, "<pane xSplit=\"2\" ySplit=\"1\" topLeftCell=\"C2\"")) << sheet.xml;

    const ZipArchive archive(path);
    EXPECT_TRUE(test::contains(archive.read("xl/workbook.xml", ANY_SIZE), "<sheet name=\"Провера\""));
    // The same one header format as the correction workbook's, so the same styles part.
    const auto correction = dir / "исправке.xlsx";
    write_workbook({}, 1, correction);
    EXPECT_EQ(archive.read("xl/styles.xml", ANY_SIZE), ZipArchive(correction).read("xl/styles.xml", ANY_SIZE));
}

TEST(FindingsWorkbook, WithoutFindingsTheHeaderStandsAlone)
{
    test::TempDir dir;
    const auto path = dir / "празна.xlsx";
    write_findings_workbook(path, {});
    const ReadSheet sheet = read_sheet(path);
    ASSERT_EQ(sheet.rows.size(), 1u);
    EXPECT_EQ(sheet.rows[0][4].value, "Напомена");
    EXPECT_TRUE(test::contains(sheet.xml, "<autoFilter ref=\"A1:E1\"/>")) << sheet.xml;
}

// Three writes fail in turn, two on a text that is too long and one on a folder that does not
// exist. The target and the folder are examined once at the end, after all three.
TEST(FindingsWorkbook, AFailureLeavesThePreviousFileAndNothingElse)
{
    test::TempDir dir;
    const auto target = dir / "провера.xlsx";
    test::write_file(target, "претходни садржај");
    std::vector<Finding> findings = sample_findings();
    // An Excel cell holds at most 32767 characters, so 40000 are refused. The message names the
    // column and the inventory number, which lets the librarian find the record.
    findings[1].title = std::string(40000, 'a');
    const std::string text = test::user_text([&] { write_findings_workbook(target, findings); });
    EXPECT_TRUE(test::contains(text, "„Наслов“ за инвентарни број 1e5")) << text;
    EXPECT_TRUE(test::contains(text, "32.767")) << text;

    // The long title has to go first, or the write would stop at it again. The finding at index 2
    // has no inventory number, so the message gives its table row: 2, plus 1 for the header, plus
    // 1 because rows count from 1, is 4.
    findings[1].title.clear();
    findings[2].detail = std::string(40000, 'b');
    const std::string second = test::user_text([&] { write_findings_workbook(target, findings); });
    EXPECT_TRUE(test::contains(second, "„Напомена“ у 4. реду табеле (без инвентарног броја)")) << second;

    const auto unwritable = dir / "нема/провера.xlsx";
    const std::string third = test::user_text([&] { write_findings_workbook(unwritable, sample_findings()); });
    // The cause after the colon is left open, as its words depend on the system's error.
    EXPECT_TRUE(third.starts_with("Није могуће уписати Excel фајл „" + test::path_text(unwritable) + "“: ")) << third;

    EXPECT_EQ(test::read_file(target), "претходни садржај");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left";
}

}  // namespace
}  // namespace ledvora

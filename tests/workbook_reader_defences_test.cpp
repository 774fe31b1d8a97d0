/*
 * Feeds the workbook reader damaged, misleading and oversized files and checks that it refuses
 * them with the right message. Most tests start from the parts of a valid workbook, change one of
 * them, pack them into a ZIP file and compare the text of the failure. Others call a lower layer
 * directly: ZipArchive for size limits, resolve_part_name for targets and read_shared_strings for
 * the string table. Several also load input exactly at a limit, so that a limit set too tight is
 * noticed as well.
 */
#include "exchange/shared_strings.hpp"
#include "exchange/workbook_package.hpp"
#include "exchange/workbook_reader.hpp"
#include "exchange/zip_archive.hpp"
#include "base/failure.hpp"
#include "test_support.hpp"
#include "workbook_test_support.hpp"

#include <gtest/gtest.h>

namespace ledvora {
namespace {

using test::PackageOptions;
using test::Parts;

// A workbook that loads gives "(no failure)", so this also serves tests that expect success.
std::string failure_reading(const std::filesystem::path& path)
{
    return test::failure_message([&] { read_workbook(path); });
}

// The archive gets its own temporary directory, so calls within one test do not meet each other's
// files.
std::string failure_of(const Parts& parts)
{
    test::TempDir dir;
    const auto path = dir / "book.xlsx";
    test::write_zip(path, parts);
    return failure_reading(path);
}

// A workbook that loads, with one data row and one shared string. A test changes a single part of
// it, so a failure can be put down to that change.
Parts valid_parts()
{
    test::PackageOptions options;
    options.sheet_data = test::header_row() + "<row r=\"2\">" + test::text_cell("A2", "1") + "</row>";
    options.shared_strings = "<si><t>a</t></si>";
    return test::workbook_package(options);
}

// The sheet does not have the customary name sheet1.xml, so the reader finds it only by following
// the workbook's relationships.
const std::string SHEET = "xl/worksheets/other.xml";

// The rows go in as raw XML and are not checked, which lets callers pass broken markup. The header
// row comes first, so data rows start at 2.
std::string sheet_with(const std::string& rows)
{
    return "<worksheet xmlns=\"" + test::MAIN_NS + "\"><sheetData>" + test::header_row() + rows +
           "</sheetData></worksheet>";
}

TEST(WorkbookReaderDefences, FilesThatAreNoWorkbook)
{
    test::TempDir dir;
    const auto text = dir / "a.xlsx";
    test::write_file(text, "Инвентарни број;Датум\n1;2\n");
    EXPECT_NE(failure_reading(text).find("није Excel радна свеска"), std::string::npos);
    const auto empty = dir / "empty.xlsx";
    test::write_file(empty, "");
    EXPECT_NE(failure_reading(empty).find("није Excel радна свеска"), std::string::npos);
    // A missing file has its own exception type, unlike a file that exists but holds something
    // else.
    EXPECT_THROW(read_workbook(dir / "missing.xlsx"), FileNotFound);

    // A ZIP archive without a workbook in it.
    EXPECT_NE(failure_of({{"readme.txt", "hello"}}).find("није Excel радна свеска"), std::string::npos);
    // The archive itself is intact here, yet without its workbook part it gets the same answer as
    // a file that is no ZIP.
    Parts no_workbook = valid_parts();
    test::remove_part(no_workbook, "xl/workbook.xml");
    EXPECT_NE(failure_of(no_workbook).find("није Excel радна свеска"), std::string::npos);
}

// The workbook is read from its file where it lies, part by part: what stands at the path,
// or what becomes of the file while it is read, ends in a sentence naming it.
TEST(WorkbookReaderDefences, TheFileIsReadWhereItLies)
{
    test::TempDir dir;
    test::write_zip(dir / "књига.xlsx", valid_parts());
    const std::string whole = test::read_file(dir / "књига.xlsx");
    std::filesystem::create_directory(dir / "фасцикла.xlsx");
    test::write_file(dir / "пола.xlsx", whole.substr(0, whole.size() / 2));
    // A ZIP archive keeps its list of parts at the end, with a closing record last. Losing even
    // the final byte is therefore enough for the file not to be recognised as a workbook.
    test::write_file(dir / "без краја.xlsx", whole.substr(0, whole.size() - 1));
    struct Case {
        std::string name;
        std::string text;  // the user's text; "(no failure)" when it loads
    };
    const auto named = [&](const std::string& name) { return "„" + test::path_text(dir / name) + "“"; };
    const Case cases[] = {
        {"књига.xlsx", "(no failure)"},
        {"фасцикла.xlsx", "Није могуће прочитати фајл " + named("фасцикла.xlsx") + ": на том месту је фасцикла."},
        {"пола.xlsx", "Фајл " + named("пола.xlsx") + " није Excel радна свеска (XLSX)."},
        {"без краја.xlsx", "Фајл " + named("без краја.xlsx") + " није Excel радна свеска (XLSX)."},
        {"нема.xlsx", "Фајл " + named("нема.xlsx") + " не постоји."},
    };
    for (const Case& c : cases) {
        // The counter shows that the valid workbook delivers its one data row to the callback,
        // without the header.
        std::size_t rows = 0;
        const std::string text =
            test::user_text([&] { read_workbook_rows(dir / c.name, [&rows](InventoryRow&&) { ++rows; }); });
        EXPECT_EQ(text, c.text) << c.name;
        if (c.text == "(no failure)") {
            EXPECT_EQ(rows, 1u) << c.name;
        }
    }

    // Cut short after it was opened: the parts past the cut fail to inflate, as damage. Bytes
    // that do not compress stand before the sheet, so that no buffer holds it yet.
    Parts parts = valid_parts();
    std::string noise;
    std::uint32_t state = 1;
    // A generator with a fixed start gives the same bytes in each run. The arithmetic is unsigned
    // and wraps at 32 bits, and the top byte is taken because the low bits of such a generator
    // repeat after short periods.
    for (int i = 0; i < 300000; ++i) noise.push_back(static_cast<char>((state = state * 1103515245u + 12345u) >> 24));
    // begin() + 2 needs at least two parts in the package, and the sheet has to come after them
    // for the noise to stand before it.
    parts.insert(parts.begin() + 2, {"xl/media/noise.bin", noise});
    test::write_zip(dir / "сечена.xlsx", parts);
    const ZipArchive archive(dir / "сечена.xlsx");
    EXPECT_TRUE(archive.contains(SHEET));
    // Thirty bytes are the fixed part of a single ZIP entry header, so no content of the sheet is
    // left. The archive was opened before the cut and already knows the part's name.
    std::filesystem::resize_file(dir / "сечена.xlsx", 30);
    const std::string failure = test::failure_message([&] { archive.read(SHEET, SMALL_PART_LIMITS); });
    EXPECT_TRUE(failure.starts_with("Радна свеска " + named("сечена.xlsx") + " је оштећена: део „" + SHEET + "“"))
        << failure;
}

TEST(WorkbookReaderDefences, MissingSheet)
{
    Parts missing = valid_parts();
    test::remove_part(missing, SHEET);
    EXPECT_NE(failure_of(missing).find("нема активни лист"), std::string::npos);

    // activeTab counts from zero, so 5 points past the only sheet. The reader reports that instead
    // of falling back to the first one.
    Parts wrong_tab = valid_parts();
    test::replace_part(wrong_tab, "xl/workbook.xml",
                       "<workbook xmlns=\"" + test::MAIN_NS + "\" xmlns:r=\"" + test::REL_NS +
                           "\"><bookViews><workbookView activeTab=\"5\"/></bookViews><sheets><sheet name=\"a\" "
                           "sheetId=\"1\" r:id=\"rId2\"/></sheets></workbook>");
    EXPECT_NE(failure_of(wrong_tab).find("нема активни лист"), std::string::npos);

    // A target that leaves the archive names no part at all.
    Parts escaping = valid_parts();
    // From the folder xl the first .. reaches the root and the second leaves it. A resolver that
    // merely stopped at the root would arrive at the real sheet and load it, so the refusal shows
    // that surplus steps are not ignored.
    test::replace_part(escaping, "xl/_rels/workbook.xml.rels",
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId2\" Type=\"" +
                           test::REL_NS +
                           "/worksheet\" Target=\"../../../../xl/worksheets/other.xml\"/></Relationships>");
    EXPECT_NE(failure_of(escaping).find("нема активни лист"), std::string::npos);
}

// A target is taken relative to the folder of its source, or to the root when it begins with a
// slash. For example, ./x/./../y.xml from xl/workbook.xml goes into xl/x and back, giving
// xl/y.xml, while a/../../../b climbs above the root and gives nullopt.
TEST(WorkbookReaderDefences, RelationshipTargetsStayInsideTheArchive)
{
    const struct {
        const char* source;
        const char* target;
        std::optional<std::string> part;
    } cases[] = {
        {"", "xl/workbook.xml", "xl/workbook.xml"},
        {"xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/workbook.xml", "/xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/workbook.xml", "./x/./../y.xml", "xl/y.xml"},
        {"xl/workbook.xml", "../docProps/app.xml", "docProps/app.xml"},
        {"xl/workbook.xml", "../../etc/passwd", std::nullopt},
        {"xl/workbook.xml", "/../etc/passwd", std::nullopt},
        {"xl/workbook.xml", "a/../../../b", std::nullopt},
        {"xl/workbook.xml", "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(resolve_part_name(c.source, c.target), c.part) << c.target;
}

TEST(WorkbookReaderDefences, DamagedParts)
{
    // The cases include an unclosed cell, a sheet cut after 200 bytes, rows in falling order,
    // shared string 9 in a table of one, and a cell marked A3 inside row 2.
    const struct {
        std::string part;
        std::string content;
        const char* says;
    } cases[] = {
        {SHEET, sheet_with("<row r=\"2\"><c r=\"A2\"><v>1</v></row>"), "није исправан XML"},
        {SHEET, sheet_with("").substr(0, 200), "није исправан XML"},
        {SHEET, "\xff\xfe<", "није исправан XML"},
        {SHEET, sheet_with("<row r=\"3\"/><row r=\"2\"/>"), "ван реда"},
        {SHEET, sheet_with("<row r=\"2\"><c r=\"A2\" t=\"s\"><v>9</v></c></row>"), "заједнички текст"},
        {SHEET, sheet_with("<row r=\"2\"><c r=\"A3\"><v>1</v></c></row>"), "неисправном ознаком"},
        {SHEET, sheet_with("<row r=\"x\"/>"), "неисправним бројем"},
        {"xl/sharedStrings.xml", "<sst xmlns=\"" + test::MAIN_NS + "\"><si><t>a</si></sst>", "није исправан XML"},
        {"xl/workbook.xml", "<workbook", "није исправан XML"},
    };
    for (const auto& c : cases) {
        Parts parts = valid_parts();
        test::replace_part(parts, c.part, c.content);
        const std::string failure = failure_of(parts);
        EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
        // The message must also name the damaged part, so the user learns where in the workbook
        // the trouble lies.
        EXPECT_NE(failure.find(c.part), std::string::npos) << failure;
    }
}

TEST(WorkbookReaderDefences, DocumentTypesAreRefused)
{
    // Fully expanded, lol3 is only 16 copies of lol, or 48 letters. No size limit would stop it,
    // so the refusal has to come from the document type itself.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;\">]>";
    // Resolving this entity would pull a local file into a cell.
    const std::string external = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>";
    const struct {
        std::string part;
        std::string content;
    } cases[] = {
        {SHEET, laughs + sheet_with("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>&lol3;</t></is></c></row>")},
        {SHEET, external + sheet_with("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>&e;</t></is></c></row>")},
        {"xl/sharedStrings.xml", laughs + "<sst xmlns=\"" + test::MAIN_NS + "\"><si><t>&lol3;</t></si></sst>"},
        {"_rels/.rels", "<!DOCTYPE Relationships><Relationships/>"},
    };
    // The last case declares no entities at all, so the mere presence of a document type must be
    // enough, even in the relationships part.
    for (const auto& c : cases) {
        Parts parts = valid_parts();
        test::replace_part(parts, c.part, c.content);
        const std::string failure = failure_of(parts);
        EXPECT_NE(failure.find("DTD"), std::string::npos) << failure;
    }
}

TEST(WorkbookReaderDefences, ExpansionIsLimited)
{
    // A sheet that inflates a thousandfold fails once it has grown two hundredfold.
    Parts parts = valid_parts();
    // 32 MiB of spaces between the rows are valid XML, so only the rate of expansion can make this
    // sheet fail.
    std::string padding(std::size_t{32} << 20, ' ');
    test::replace_part(parts, SHEET,
                       "<worksheet xmlns=\"" + test::MAIN_NS + "\"><sheetData>" + test::header_row() + padding +
                           "</sheetData></worksheet>");
    padding = {};
    const std::string failure = failure_of(parts);
    EXPECT_NE(failure.find("сумњиво збијен"), std::string::npos) << failure;

    // The limits themselves, on small parts.
    test::TempDir dir;
    const auto path = dir / "limits.zip";
    test::write_zip(path, {{"big", std::string(5000, 'x')}});
    const ZipArchive archive(test::read_file(path), "limits.zip");
    // Part names are matched without regard to case, and a part of exactly the permitted size is
    // still read.
    EXPECT_EQ(archive.read("BIG", PartLimits{5000}).size(), 5000u);
    try {
        archive.read("big", PartLimits{4999});
        // Without this line a read that wrongly succeeded would pass unnoticed, since the check of
        // the message runs only in the handler.
        ADD_FAILURE() << "a part over the size limit was read";
    } catch (const Failure& too_large) {
        EXPECT_NE(std::string(too_large.what()).find("више од"), std::string::npos);
    }
    // 5,000 equal letters shrink to far less than a tenth, so both calls exceed the ratio of 10.
    // The third value is the size up to which the ratio does not matter: with 1,000 the part is
    // refused, with 5,000 it is read.
    EXPECT_THROW(archive.read("big", PartLimits{1 << 20, 10, 1000}), Failure);
    EXPECT_EQ(archive.read("big", PartLimits{1 << 20, 10, 5000}).size(), 5000u);
}

// Repeats a whole string, because a Cyrillic letter takes two bytes in UTF-8 and the fill
// constructor of std::string repeats only single ones.
std::string repeated(std::string_view unit, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += unit;
    return text;
}

// Workbooks of a few kilobytes whose cells all refer to one large thing: each is refused at
// that thing, before any cell copies it, with a sentence naming the workbook and the part.
TEST(WorkbookReaderDefences, WhatNoSpreadsheetProgramWritesIsRefused)
{
    const std::string long_text = repeated("ж", 40000);
    std::string many_cells;
    // Rows 2 to 199 with 13 cells make 2,574 references to shared string 0. Copying 40,000 letters
    // into each would produce about 103 million. Style 1 is the second cell format, which the case
    // with the long number format defines.
    for (int r = 2; r < 200; ++r) {
        many_cells += "<row r=\"" + std::to_string(r) + "\">";
        for (const char column : std::string("ABCDEFGHIJKLM")) {
            many_cells += "<c r=\"" + std::string(1, column) + std::to_string(r) + "\" t=\"s\" s=\"1\"><v>0</v></c>";
        }
        many_cells += "</row>";
    }
    // Two digits around 9,000 plus signs give 9,002 characters, past the limit of 8,192.
    const std::string long_formula = "1" + std::string(9000, '+') + "1";
    struct Case {
        std::string what;
        PackageOptions options;
        std::string refusal;
    };
    std::vector<Case> cases;
    {
        PackageOptions o;
        o.shared_strings = "<si><t>" + long_text + "</t></si>";
        o.sheet_data = test::header_row() + many_cells;
        cases.push_back({"a shared string of 40,000 characters", o,
                         "„xl/sharedStrings.xml“ има у заједничком тексту 1 текст дужи од 32.767 знакова"});
    }
    {
        // The text of 3,000 letters is within bounds, so what is refused is the format: style 1
        // leads to number format 164, whose code is 300 zeros long against a limit of 255.
        PackageOptions o;
        o.shared_strings = "<si><t>" + std::string(3000, 'x') + "</t></si>";
        o.styles = "<styleSheet xmlns=\"" + test::MAIN_NS +
                   "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"" + std::string(300, '0') +
                   "\"/></numFmts><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/>"
                   "</cellXfs></styleSheet>";
        o.sheet_data = test::header_row() + many_cells;
        cases.push_back({"a zero format of 300 characters", o, "има формат броја дужи од 255 знакова"});
    }
    {
        PackageOptions o;
        // A2 defines the shared formula and B2 only refers to it by its index. The message names
        // A2, so the refusal comes at the definition, before B2 receives a copy.
        o.sheet_data = test::header_row() + "<row r=\"2\"><c r=\"A2\"><f t=\"shared\" ref=\"A2:M9999\" si=\"0\">" +
                       long_formula + "</f></c><c r=\"B2\"><f t=\"shared\" si=\"0\"/></c></row>";
        cases.push_back({"a long shared formula", o, "има у ћелији A2 формулу дужу од 8.192 знака"});
    }
    {
        PackageOptions o;
        o.sheet_data = test::header_row() + "<row r=\"2\">" + test::text_cell("C2", long_text) + "</row>";
        cases.push_back({"an inline text of 40,000 characters", o, "има у ћелији C2 текст дужи од 32.767 знакова"});
    }
    {
        PackageOptions o;
        o.sheet_data = test::header_row() + "<row r=\"2\"><c r=\"D2\" t=\"str\"><v>" + std::string(300000, '7') +
                       "</v></c></row>";
        cases.push_back({"a value of 300,000 characters", o, "има у ћелији D2 текст дужи од 32.767 знакова"});
    }
    for (const Case& c : cases) {
        const std::string failure = failure_of(test::workbook_package(c.options));
        EXPECT_TRUE(failure.starts_with("Радна свеска „")) << c.what << ": " << failure;
        EXPECT_TRUE(test::contains(failure, c.refusal)) << c.what << ": " << failure;
    }

    // The longest texts the format allows still load.
    PackageOptions longest;
    // The limit counts characters and not bytes: 32,767 letters ж take 65,534 bytes and still
    // load. The formula in C2 is exactly 8,192 characters, 8,190 signs and two digits.
    longest.shared_strings = "<si><t>" + repeated("ж", 32767) + "</t></si>";
    longest.sheet_data = test::header_row() + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c>" +
                         test::text_cell("B2", std::string(32767, 'x')) + "<c r=\"C2\"><f>" + "1" +
                         std::string(8190, '+') + "1</f></c></row>";
    EXPECT_EQ(failure_of(test::workbook_package(longest)), "(no failure)");
}

// The table of shared strings is held to a count of items and a size of text; a table that
// says it holds more items than the count is refused before any item is read.
TEST(WorkbookReaderDefences, SharedStringsWithinTheirLimits)
{
    // At most 3 items and 5 bytes of text, small enough to step just past either limit in the
    // cases below.
    const SharedStringLimits limits{3, 5};
    struct Case {
        const char* what;
        std::string sst;                 // the attributes and items of <sst>
        std::vector<std::string> items;  // empty with a refusal
    };
    const std::string empty_items = repeated("<si><t/></si>", 3);
    // The entries begin inside the opening tag of sst, so one without attributes starts with the
    // closing bracket. abc plus the joined runs d and e is 5 bytes and passes; abc plus def is 6
    // and does not. A uniqueCount too big for any integer type is treated as past the limit,
    // whereas -4 is ignored, and so is the count attribute, which counts uses and not items.
    const Case cases[] = {
        {"as many empty items as allowed", ">" + empty_items, {"", "", ""}},
        {"one empty item too many", ">" + empty_items + "<si/>", {}},
        {"items without text count too", "><si/><si/><si/><si/>", {}},
        {"as much text as allowed", "><si><t>abc</t></si><si><r><t>d</t></r><r><t>e</t></r></si>", {"abc", "de"}},
        {"one byte of text too many", "><si><t>abc</t></si><si><t>def</t></si>", {}},
        {"a count within the limit", " count=\"9\" uniqueCount=\"3\"><si><t>a</t></si>", {"a"}},
        {"a count past the limit", " uniqueCount=\"4\"><si><t>a</t></si>", {}},
        {"a count past any number", " uniqueCount=\"99999999999999999999999999\"><si><t>a</t></si>", {}},
        {"a count that is no number", " uniqueCount=\"-4\"><si><t>a</t></si>", {"a"}},
        {"only the items' count is a limit", " count=\"400\"><si><t>a</t></si>", {"a"}},
    };
    const std::string refusal = "има више заједничких текстова него што један лист може да користи";
    for (const Case& c : cases) {
        test::TempDir dir;
        test::write_zip(dir / "s.zip", {{"s.xml", "<sst xmlns=\"" + test::MAIN_NS + "\"" + c.sst + "</sst>"}});
        const ZipArchive archive(dir / "s.zip");
        std::vector<std::string> items;
        const std::string failure = test::failure_message([&] {
            const SharedStrings strings = read_shared_strings(archive, "s.xml", limits);
            // The texts are copied out because the table ends with the lambda while the comparison
            // comes after it.
            for (std::size_t i = 0; i < strings.size(); ++i) items.emplace_back(strings[i]);
        });
        // No expected items means a refusal, so this table cannot describe an empty one that
        // loads. Three empty strings are a non-empty list and count as success.
        if (c.items.empty()) {
            EXPECT_TRUE(test::contains(failure, refusal)) << c.what << ": " << failure;
        } else {
            EXPECT_EQ(failure, "(no failure)") << c.what;
            EXPECT_EQ(items, c.items) << c.what;
        }
    }
}

// The real limit follows from the workbook's columns: a workbook saying it holds one item
// more than they have cells is refused at once, one saying it holds exactly as many loads.
TEST(WorkbookReaderDefences, SharedStringCountBeyondTheColumnsCells)
{
    for (const std::size_t declared : {MAX_SHARED_STRINGS, MAX_SHARED_STRINGS + 1}) {
        Parts parts = valid_parts();
        test::replace_part(parts, "xl/sharedStrings.xml",
                           "<sst xmlns=\"" + test::MAIN_NS + "\" uniqueCount=\"" + std::to_string(declared) +
                               "\"><si><t>a</t></si></sst>");
        const std::string failure = failure_of(parts);
        // The bound is worked out here from the columns and the 1,048,576 rows of a sheet instead
        // of being taken from MAX_SHARED_STRINGS. If that constant were off by even one, one of
        // the two declared values would get the wrong outcome.
        if (declared > std::size_t{WORKBOOK_COLUMNS} * 1048576) {
            EXPECT_TRUE(test::contains(failure, "има више заједничких текстова")) << failure;
        } else {
            // The table really holds one item, so a declared number larger than the actual one is
            // accepted as long as it is within the limit.
            EXPECT_EQ(failure, "(no failure)");
        }
    }
}

}  // namespace
}  // namespace ledvora

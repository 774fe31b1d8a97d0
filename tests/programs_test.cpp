// The built programs end to end: the command line on the bundled examples, and the
// developer tool's fixed output forms.
#include "desktop/graphical_session.hpp"
#include "pdf_test_support.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>

namespace ledvora {
namespace {

using test::run_program;

// Both paths are worked out during static initialisation, before any test runs, and are shared by
// all the tests below.
const std::filesystem::path LEDVORA = test::command_line_program();
const std::filesystem::path DEVTOOL = test::built_program("ledvora-devtool");

std::string example(const char* name)
{
    return test::path_text(test::source_dir() / "examples" / name);
}

// The same catalogue is bundled in two formats, so the two imports must agree on the record count
// and on every exported row.
TEST(Programs, CommandLineConvertsBothExamplesToTheSameRows)
{
    test::TempDir dir;
    const auto iso_db = test::path_text(dir / "из ISO.sqlite");
    const auto mst_db = test::path_text(dir / "из MST.sqlite");
    const auto iso = run_program(LEDVORA, {example("example.iso"), "--db", iso_db});
    EXPECT_EQ(iso.status, 0) << iso.err;
    EXPECT_EQ(iso.out, "Записи: 276\n");
    EXPECT_EQ(iso.err, "");
    // The options stand before the source here and after it in the first run; both orders must be
    // understood.
    const auto mst = run_program(LEDVORA, {"--db", mst_db, example("EXAMPLE.MST")});
    EXPECT_EQ(mst.status, 0) << mst.err;
    EXPECT_EQ(mst.out, "Записи: 276\n");

    const auto iso_rows = run_program(DEVTOOL, {"export-rows", iso_db});
    const auto mst_rows = run_program(DEVTOOL, {"export-rows", mst_db});
    EXPECT_EQ(iso_rows.status, 0) << iso_rows.err;
    // Guards the comparison that follows: two empty exports would be equal as well.
    EXPECT_GT(iso_rows.out.size(), 1000u);
    EXPECT_EQ(iso_rows.out, mst_rows.out);
    EXPECT_EQ(run_program(DEVTOOL, {"count", mst_db}).out, "276\n");
}

TEST(Programs, CommandLineDefaultDatabaseIsInTheWorkingFolder)
{
    test::TempDir dir;
    // The last argument is the folder the child runs in, which is where the database is then
    // looked for.
    const auto result = run_program(LEDVORA, {example("example.iso"), "--db", ""}, dir.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "inventarna.sqlite"));
}

TEST(Programs, FailuresGoToStandardErrorOnly)
{
    test::TempDir dir;
    const auto db = test::path_text(dir / "w.sqlite");
    const auto bad = dir / "лош.iso";
    // One complete record of 46 bytes, as its first five digits say, followed by a line break.
    // Counting from 0, that line break is byte 46, the position the message names.
    test::write_file(bad, "00046xxxxxxx00037xxxxxxx200000800000x^aTitle##\n");
    struct Case {
        // An empty message asks only for some text on standard error; otherwise the whole output
        // must match exactly.
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        // The reader's sentence, with the file before it.
        {{test::path_text(bad), "--db", db, "--xlsx", test::path_text(dir / "r.xlsx")},
         "„" + test::path_text(bad) + "“: Неисправан ISO запис на бајту 46\n"},
        {{test::path_text(dir / "нема.mst"), "--db", db}, ""},
        {{example("EXAMPLE.MST"), "--xrf", test::path_text(dir / "нема.xrf"), "--db", db}, ""},
    };
    for (const Case& c : cases) {
        const auto result = run_program(LEDVORA, c.arguments);
        EXPECT_EQ(result.status, 1) << c.arguments[0];
        EXPECT_EQ(result.out, "") << c.arguments[0];
        if (c.message.empty()) {
            EXPECT_NE(result.err, "") << c.arguments[0];
        } else {
            EXPECT_EQ(result.err, c.message);
        }
    }
    // The first case asked for a workbook as well; since its source could not be read, none may be
    // left behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "r.xlsx"));
    const auto tool = run_program(DEVTOOL, {"import-iso", test::path_text(bad), db});
    EXPECT_EQ(tool.status, 1);
    // The developer tool gives the reader's sentence alone, while the command line puts the file
    // name before it.
    EXPECT_EQ(tool.err, "Неисправан ISO запис на бајту 46\n");
}

// Splits at line breaks and leaves out anything after the last one, so "a\nb\n" gives a and b with
// no empty entry at the end.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// The inventory number of one export row as the developer tool prints it: the first text of
// its JSON array.
std::string first_text(const std::string& json_row)
{
    // Takes what stands between the first two quotation marks without undoing escapes, so a row
    // starting ["3","x"] gives 3.
    const std::size_t open = json_row.find('"');
    return json_row.substr(open + 1, json_row.find('"', open + 1) - open - 1);
}

TEST(Programs, WithoutAGraphicalSessionTheWindowFailsWithASentence)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows always has its desktop; and without a source ledvora-cli.exe starts the window program";
#else
    // The child inherits this test's environment: no display named, no platform chosen.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
    // Called without a source, the program goes for its window, which cannot open here; it has to
    // end with status 1 instead of hanging or crashing.
    const auto started = run_program(LEDVORA, {});
    EXPECT_EQ(started.status, 1);
    EXPECT_EQ(started.out, "");
    EXPECT_EQ(started.err, std::string(NO_GRAPHICAL_SESSION) + "\n");
#endif
}

// Goes the whole way round: ISO to database and workbook, workbook to a second database and a PDF.
// Both the rows and the printed text are then compared with what the first database gives.
TEST(Programs, ACorrectedWorkbookBecomesAPrintedRangeInOneCommand)
{
    // Provides the path of the tool under the name pdftotext, used further down to read the books.
    LEDVORA_REQUIRE_POPPLER(pdftotext, "pdftotext");
    test::TempDir dir;
    const auto iso_db = test::path_text(dir / "из ISO.sqlite");
    // The extension is in capitals on purpose of the check: the file must be written, and later
    // recognised as a workbook, all the same.
    const auto workbook = test::path_text(dir / "исправке.XLSX");
    const auto converted = run_program(LEDVORA, {example("example.iso"), "--db", iso_db, "--xlsx", workbook});
    ASSERT_EQ(converted.status, 0) << converted.err;
    const std::string iso_rows = run_program(DEVTOOL, {"export-rows", iso_db}).out;
    const std::vector<std::string> rows = lines(iso_rows);
    // Keeps the two accesses below within bounds, the highest index being 59.
    ASSERT_GT(rows.size(), 60u);
    // The range runs from the 21st to the 60th exported row, leaving rows out at the start, so the
    // printed part differs from the whole book.
    const std::string first = first_text(rows[20]);
    const std::string last = first_text(rows[59]);
    // A blank number would be refused as a bound, and the print would fail for a reason this test
    // is not about.
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(last.empty());

    const auto xlsx_db = test::path_text(dir / "из Excel.sqlite");
    const auto book = test::path_text(dir / "књига.pdf");
    // Shared by both programs, so their books can differ only through the database they print
    // from.
    const std::vector<std::string> print_options = {"--first",         first,   "--last",        last,
                                                    "--start-page",    "41",    "--page-margin", "bottom",
                                                    "--page-position", "right", "--no-summary"};
    std::vector<std::string> arguments = {workbook, "--db", xlsx_db, "--pdf", book};
    arguments.insert(arguments.end(), print_options.begin(), print_options.end());
    const auto loaded = run_program(LEDVORA, arguments);
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    // For a workbook the count is that of its rows, which is why it is compared with the export
    // and not with the 276 records of the ISO file.
    EXPECT_EQ(loaded.out, "Записи: " + std::to_string(rows.size()) + "\n");
    EXPECT_EQ(loaded.err, "");
    // The second database must export exactly the same text as the first: nothing may be lost or
    // altered on the way through the workbook.
    EXPECT_EQ(run_program(DEVTOOL, {"export-rows", xlsx_db}).out, iso_rows);

    // The same book as the developer tool prints from the original database with the same
    // options, and not the whole book.
    const auto reference = test::path_text(dir / "reference.pdf");
    std::vector<std::string> reference_arguments = {"pdf", iso_db, reference};
    reference_arguments.insert(reference_arguments.end(), print_options.begin(), print_options.end());
    ASSERT_EQ(run_program(DEVTOOL, reference_arguments).status, 0);
    const auto whole = test::path_text(dir / "whole.pdf");
    ASSERT_EQ(run_program(DEVTOOL, {"pdf", iso_db, whole}).status, 0);
    // The dash makes pdftotext write to standard output. Comparing text rather than the PDF files
    // leaves out differences in the bytes that do not show in the words.
    const std::string text = run_program(pdftotext, {book, "-"}).out;
    EXPECT_TRUE(test::contains(text, first)) << text;
    EXPECT_TRUE(test::contains(text, "41")) << text;
    EXPECT_EQ(text, run_program(pdftotext, {reference, "-"}).out);
    // Without this, two programs that both ignored the print options would still agree with each
    // other.
    EXPECT_NE(text, run_program(pdftotext, {whole, "-"}).out);
}

TEST(Programs, ProgressShowsOnATerminalOnlyAndLeavesItClean)
{
    test::TempDir dir;
    const std::vector<std::string> arguments = {
        example("example.iso"),          "--db",  test::path_text(dir / "w.sqlite"), "--xlsx",
        test::path_text(dir / "r.xlsx"), "--pdf", test::path_text(dir / "k.pdf")};
    // Here the output is captured, not shown on a terminal, so standard error must stay empty even
    // though all three long steps run.
    const auto piped = run_program(LEDVORA, arguments);
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, "Записи: 276\n");
    EXPECT_EQ(piped.err, "");

    // The skip comes only now, so the piped half is still tested where no terminal can be had.
    if (const std::string_view why = test::terminal_unavailable(); !why.empty()) GTEST_SKIP() << why;
    // The same arguments are used again, so this run also has to cope with the database, workbook
    // and book left by the first.
    const auto shown = test::run_program_on_terminal(LEDVORA, arguments);
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, piped.out);
    // Each text begins with a carriage return, which takes it back to the start of the line; one
    // sample is looked for from each of the three steps.
    for (const char* step :
         {"\rПрочитано записа: 1 (", "\rУписано редова у Excel фајл: 1", "\rСложено страница PDF књиге: 1"}) {
        EXPECT_TRUE(test::contains(shown.err, step)) << step << "\n" << shown.err;
    }
    // One line, rewritten and finally wiped: no line break, and only spaces after the last text.
    EXPECT_EQ(shown.err.find('\n'), std::string::npos) << shown.err;
    // Finds the last visible character, then the return after it. From there only spaces may
    // follow, up to a closing return as the very last character. In "\rabc\r   \r" the last text
    // is at 3 and the wipe starts at 4; the first character after it that is no space is at 8, the
    // last index of the nine.
    const std::size_t last_text = shown.err.find_last_not_of(" \r");
    ASSERT_NE(last_text, std::string::npos);
    const std::size_t wipe = shown.err.find('\r', last_text);
    ASSERT_NE(wipe, std::string::npos);
    EXPECT_EQ(shown.err.find_first_not_of(' ', wipe + 1), shown.err.size() - 1) << shown.err;

    // A failure's sentence stands alone at the start of a wiped line.
    const auto bad = dir / "лош.iso";
    test::write_file(bad, "00046xxxxxxx00037xxxxxxx200000800000x^aTitle##\n");
    const auto failed =
        test::run_program_on_terminal(LEDVORA, {test::path_text(bad), "--db", test::path_text(dir / "b.sqlite")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    // Only what follows the last return remains visible on the line. If no progress was shown at
    // all, the whole output has to be the sentence.
    const std::size_t line_start = failed.err.rfind('\r');
    const std::string last_line = line_start == std::string::npos ? failed.err : failed.err.substr(line_start + 1);
    EXPECT_EQ(last_line, "„" + test::path_text(bad) + "“: Неисправан ISO запис на бајту 46\n") << failed.err;
}

TEST(Programs, ARangeWithoutABookFailsAsThePrintDialogDoes)
{
    test::TempDir dir;
    const auto book = dir / "k.pdf";
    // The import succeeds before the range is found to hold no book, so the record count is
    // already on standard output when the run ends with status 1, and no PDF is created.
    const auto result = run_program(LEDVORA,
                                    {example("example.iso"), "--db", test::path_text(dir / "w.sqlite"), "--pdf",
                                     test::path_text(book), "--first", "999999999", "--last", "999999999"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Записи: 276\n");
    EXPECT_EQ(result.err, "У изабраном распону нема инвентарисаних књига.\n");
    EXPECT_FALSE(std::filesystem::exists(book));
    // Without a range, an empty catalogue still prints its (empty) book.
    const auto empty = dir / "празан.iso";
    // A file of no bytes is a valid source with no records, so the import passes and the book is
    // printed without rows.
    test::write_file(empty, "");
    const auto whole = run_program(LEDVORA, {test::path_text(empty), "--db", test::path_text(dir / "e.sqlite"), "--pdf",
                                             test::path_text(book)});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_TRUE(std::filesystem::exists(book));
}

// Arguments reach the program whole, whatever spaces, quotes and backslashes they hold (on
// Windows they travel in one command line, quoted by the test support and split by the
// program): the surplus ones come back in the program's own sentence.
TEST(Programs, ArgumentsArriveWhole)
{
    // The list mixes the hard cases of Windows quoting, where a backslash is special only before a
    // quotation mark: one at the very end, one right before a quotation mark, and doubled ones in
    // front. Spaces, a tab and Cyrillic text are included too.
    const std::vector<std::string> surplus = {"a b",  "c\"d",       "e\\",    "f\\ g\\", "h\\\"i", "\\\\server\\share",
                                              "j\tk", "Ђурђев дан", "„књига“"};
    // The first argument takes the place of the source. The test creates no such file, since the
    // surplus arguments are refused before any work begins.
    std::vector<std::string> arguments = {"x.iso"};
    arguments.insert(arguments.end(), surplus.begin(), surplus.end());
    std::string listed;
    for (const std::string& argument : surplus) listed += (listed.empty() ? "" : ", ") + argument;
    const auto result = run_program(LEDVORA, arguments);
    // Status 2 marks a wrong command line, as distinct from status 1 for work that failed.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "Непознати или сувишни аргументи: " + listed + ".\nПомоћ: ledvora --help\n");
}

TEST(Programs, VersionComesFromTheBuild)
{
    const auto result = run_program(LEDVORA, {"--version"});
    EXPECT_EQ(result.status, 0);
    // The version macro has to be a string literal, because the compiler joins it with the texts
    // on both sides.
    EXPECT_EQ(result.out, "Ледвора " LEDVORA_VERSION "\n");
    EXPECT_EQ(result.err, "");
}

TEST(Programs, DevtoolPrintsRecordsAsJsonLines)
{
    test::TempDir dir;
    const auto iso = dir / "x.iso";
    // A whole record of 46 bytes, then a single stray digit where the next one should begin.
    test::write_file(iso, std::string("00046xxxxxxx00037xxxxxxx200000800000x^a\x90\xe1\xe2\xe1\xe2#") + "#" + "1");
    const auto result = run_program(DEVTOOL, {"iso-records", test::path_text(iso)});
    // The first record is printed although the run ends with status 1: what was read before the
    // bad byte is not held back. Its field 200 appears as one text in Cyrillic, without the
    // terminator.
    EXPECT_EQ(result.out, "{\"id\":1,\"length\":46,\"fields\":[[\"200\",[\"^aНабаб\"]]]}\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Неисправна базна адреса ISO записа на бајту 46\n");
}

TEST(Programs, DevtoolPrintsTheRegisterCheckAndWritesItsWorkbook)
{
    test::TempDir dir;
    const auto db = dir / "rad.sqlite";
    // Number 1 is stored second and has no title. The findings come in order of number, so its
    // three precede that of 3. The third column holds the position of the row, and the gap names
    // the missing 2 at its end.
    test::write_working_database(db, {test::numbered_row("3", "Друга"), test::numbered_row("1", "")});
    const auto target = dir / "провера.xlsx";
    const auto result = run_program(DEVTOOL, {"check", test::path_text(db), "--xlsx", test::path_text(target)});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "[\"Празнина у нумерацији\",\"1\",\"2\",\"\",\"2\"]\n"
                          "[\"Без датума\",\"1\",\"2\",\"\",\"\"]\n"
                          "[\"Без наслова\",\"1\",\"2\",\"\",\"\"]\n"
                          "[\"Без датума\",\"3\",\"1\",\"Друга\",\"\"]\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(target));

    // The command line writes the same findings and counts them after its count line.
    const auto book_db = dir / "knjiga.sqlite";
    const auto checked = dir / "налази.xlsx";
    const auto program = run_program(LEDVORA, {example("example.iso"), "--db", test::path_text(book_db), "--check",
                                               test::path_text(checked)});
    EXPECT_EQ(program.status, 0) << program.err;
    // The tool prints one line for each finding, so counting line breaks over the same database
    // gives the figure the command line must report.
    const auto listed = run_program(DEVTOOL, {"check", test::path_text(book_db)});
    const auto lines = static_cast<std::size_t>(std::count(listed.out.begin(), listed.out.end(), '\n'));
    // Zero findings would make the comparison of the two counts say very little.
    ASSERT_GT(lines, 0u) << "the example has findings";
    EXPECT_TRUE(program.out.ends_with("\nУпозорења: " + std::to_string(lines) + "\n")) << program.out;
    EXPECT_TRUE(program.out.starts_with("Записи: ")) << program.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(checked));

    // The target is the very database being checked, and the request must be refused with a
    // sentence naming both paths.
    const auto refused = run_program(DEVTOOL, {"check", test::path_text(db), "--xlsx", test::path_text(db)});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "Није могуће уписати Excel фајл „" + test::path_text(db) +
                               "“: то је исти фајл као радна база „" + test::path_text(db) + "“.\n");
}

}  // namespace
}  // namespace ledvora

/*
 * Drives run_command_line with operations that record their calls instead of touching files, then
 * checks the exit status, both output streams and the order of the steps. The helper run builds a
 * fresh Recorder for each call, so no test sees another's log. The tests cover the choice of
 * import by the source's name, the fixed order of the steps, the refusal of bad options before
 * anything is written, and the progress shown on a terminal. The last tests call the progress and
 * path helpers directly.
 */
#include "cli/command_line.hpp"
#include "inventory/register_check.hpp"
#include "isis/find_xrf.hpp"
#include "operations/source_kind.hpp"
#include "cli/progress_line.hpp"
#include "base/failure.hpp"
#include "base/unicode.hpp"
#include "base/version.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>
#include <tuple>

namespace ledvora {
namespace {

// Operations that record what they were asked to do.
struct Recorder {
    // One entry for each operation called, in call order. An operation logs itself before it can
    // fail, so a failing step is the last entry.
    std::vector<std::string> calls;
    std::string failing;  // the operation that throws, if any
    // Returned by the three imports; it is the 3 in the expected line "Записи: 3".
    std::int64_t count = 3;
    std::vector<PrintOptions> printed;  // the options of each pdf call
    std::size_t findings = 2;           // what the register check finds

    // One report of progress, when the run shows it.
    static void report(const ProgressCallback& progress, std::optional<double> fraction)
    {
        // The callback is empty when the run has no terminal, and calling an empty std::function
        // would throw.
        if (progress) progress({1, fraction});
    }

    // The operations have non-empty names, so the default empty value of failing matches none of
    // them and nothing throws.
    void maybe_fail(const std::string& name)
    {
        if (name == failing) throw Failure("пропало: " + name);
    }

    // The lambdas hold a pointer to this Recorder, so it must stay alive and in place for as long
    // as the returned operations are used.
    CommandLineOperations operations()
    {
        CommandLineOperations ops;
        // The operations follow one order: log the call, report progress once, then perhaps fail.
        // The tests of failing steps rely on it, since they expect both the log entry and a
        // progress line that has to be cleared.
        ops.import_iso = [this](const std::filesystem::path& source, const std::filesystem::path& db,
                                const ProgressCallback& progress) {
            calls.push_back("iso " + source.string() + " " + db.string());
            report(progress, 0.25);
            maybe_fail("iso");
            return count;
        };
        ops.import_mst = [this](const std::filesystem::path& source, const std::filesystem::path& db,
                                const std::optional<std::filesystem::path>& xrf, const ProgressCallback& progress) {
            std::string call = "mst " + source.string() + " " + db.string() + " ";
            // Keeps an absent path apart from an empty one: no --xrf logs "absent", while --xrf ""
            // logs "[]".
            if (xrf) {
                call.append("[").append(xrf->string()).append("]");
            } else {
                call.append("absent");
            }
            calls.push_back(call);
            report(progress, 0.5);
            maybe_fail("mst");
            return count;
        };
        ops.import_excel = [this](const std::filesystem::path& source, const std::filesystem::path& db,
                                  const ProgressCallback& progress) {
            calls.push_back("xlsx " + source.string() + " " + db.string());
            report(progress, 0.75);
            maybe_fail("xlsx");
            return count;
        };
        ops.excel = [this](const std::filesystem::path& db, const std::filesystem::path& target,
                           const ProgressCallback& progress) {
            calls.push_back("excel " + db.string() + " " + target.string());
            // No fraction, so the progress text for this step is a bare count without a
            // percentage.
            report(progress, std::nullopt);
            maybe_fail("excel");
        };
        ops.pdf = [this](const std::filesystem::path& db, const std::filesystem::path& target,
                         const PrintOptions& options, const ProgressCallback& progress) {
            calls.push_back("pdf " + db.string() + " " + target.string());
            report(progress, std::nullopt);
            printed.push_back(options);
            maybe_fail("pdf");
            return BookWritten{};
        };
        ops.check = [this](const std::filesystem::path& db, const ProgressCallback& progress) {
            calls.push_back("check " + db.string());
            report(progress, 0.5);
            maybe_fail("check");
            // Default-constructed findings are enough, because the tests look only at how many
            // there are.
            return std::vector<Finding>(findings);
        };
        ops.findings_workbook = [this](const std::vector<Finding>& found, const std::filesystem::path& target,
                                       const ProgressCallback& progress) {
            calls.push_back("findings " + target.string() + " " + std::to_string(found.size()));
            report(progress, std::nullopt);
            maybe_fail("findings");
        };
        // The real function, not a recording one, so looking for the file leaves no entry in
        // calls.
        ops.find_xrf = find_xrf;
        // The 0 returned here is what the tests expect back as the exit status when no source is
        // given.
        ops.gui = [this] {
            calls.push_back("gui");
            return 0;
        };
        return ops;
    }
};

// Copies of all that a run left behind, so they can be examined after the Recorder and the streams
// are gone.
struct Outcome {
    int status;
    std::string out;
    std::string err;
    std::vector<std::string> calls;
    std::vector<PrintOptions> printed;
};

// Runs the command line once with a Recorder of its own. The arguments are given without the
// program name; failing names the operation that throws, and terminal turns progress on.
Outcome run(std::vector<std::string> arguments, const std::string& failing = "", bool terminal = false,
            std::size_t findings = 2)
{
    Recorder recorder;
    recorder.failing = failing;
    recorder.findings = findings;
    // The first argument is the program name, as in argv, so the caller's own arguments start at
    // index 1.
    arguments.insert(arguments.begin(), "ledvora");
    std::ostringstream out;
    std::ostringstream err;
    // The terminal shows standard error, so both land in one stream, in the order written.
    TerminalWriter writer;
    if (terminal) writer = [&err](std::string_view text) { err << text; };
    const int status = run_command_line(arguments, recorder.operations(), out, err, writer);
    return {status, out.str(), err.str(), recorder.calls, recorder.printed};
}

using Calls = std::vector<std::string>;

// The final extension of the source picks the import, in any letter case: .mst and .xlsx have
// their own, and every other name in the table goes to the ISO import, including names without an
// extension.
TEST(CommandLine, ChoosesTheStepsFromTheArguments)
{
    struct Case {
        std::vector<std::string> arguments;
        Calls calls;
    };
    // The steps keep one order, import, Excel, PDF, even when --pdf comes first. Without a source
    // the window opens and the output options start nothing. An empty --db means the default
    // inventarna.sqlite, and an empty --xlsx or --pdf means no such output. --xrf counts only for
    // a master file and is passed over for the rest. A name such as .mst is a hidden file without
    // an extension, and a dot in a folder's name does not count.
    const Case cases[] = {
        {{}, {"gui"}},
        {{"--db", "x.sqlite", "--pdf", "k.pdf"}, {"gui"}},
        {{""}, {"gui"}},
        {{"BAZA.MST"}, {"mst BAZA.MST inventarna.sqlite absent"}},
        {{"dir/baza.Mst", "--db", "b.sqlite"}, {"mst dir/baza.Mst b.sqlite absent"}},
        // A path from the root of the drive is a path on Windows too, not a "/option".
        {{"/knjige/e.iso", "--db", "/baze/b.sqlite"}, {"iso /knjige/e.iso /baze/b.sqlite"}},
        {{"baza.mst", "--xrf", "drugi/X.XRF"}, {"mst baza.mst inventarna.sqlite [drugi/X.XRF]"}},
        {{"baza.mst", "--xrf", ""}, {"mst baza.mst inventarna.sqlite []"}},
        {{"--xrf=", "baza.mst"}, {"mst baza.mst inventarna.sqlite []"}},
        {{"export.iso", "--xrf", "x.xrf"}, {"iso export.iso inventarna.sqlite"}},
        {{"export.txt"}, {"iso export.txt inventarna.sqlite"}},
        {{"export"}, {"iso export inventarna.sqlite"}},
        {{".mst"}, {"iso .mst inventarna.sqlite"}},
        {{"папка.mst/извоз"}, {"iso папка.mst/извоз inventarna.sqlite"}},
        {{"e.iso", "--db", ""}, {"iso e.iso inventarna.sqlite"}},
        {{"--pdf", "k.pdf", "e.iso", "--xlsx", "r.xlsx", "--db", "w.sqlite"},
         {"iso e.iso w.sqlite", "excel w.sqlite r.xlsx", "pdf w.sqlite k.pdf"}},
        {{"e.iso", "--xlsx", "", "--pdf", ""}, {"iso e.iso inventarna.sqlite"}},
        {{"ispravke.xlsx"}, {"xlsx ispravke.xlsx inventarna.sqlite"}},
        {{"ИСПРАВКЕ.XLSX", "--xrf", "x.xrf", "--pdf", "k.pdf", "--db", "w.sqlite"},
         {"xlsx ИСПРАВКЕ.XLSX w.sqlite", "pdf w.sqlite k.pdf"}},
        {{"dir/i.Xlsx", "--xlsx", "novo.xlsx"},
         {"xlsx dir/i.Xlsx inventarna.sqlite", "excel inventarna.sqlite novo.xlsx"}},
        {{"ispravke.xlsx.iso"}, {"iso ispravke.xlsx.iso inventarna.sqlite"}},
        {{".xlsx"}, {"iso .xlsx inventarna.sqlite"}},
        {{"ispravke.xls"}, {"iso ispravke.xls inventarna.sqlite"}},
    };
    for (const Case& c : cases) {
        const Outcome result = run(c.arguments);
        const std::string what = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(result.status, 0) << what << result.err;
        EXPECT_EQ(result.calls, c.calls) << what;
        // The record count is printed only after an import, so opening the window must leave the
        // output empty.
        const bool converts = c.calls.front() != "gui";
        EXPECT_EQ(result.out, converts ? "Записи: 3\n" : "") << what;
        EXPECT_EQ(result.err, "") << what;
    }
}

// The steps run one after another and stop at the first exception. The record count is printed
// between the import and the outputs, so it is missing only when the import itself fails.
TEST(CommandLine, TheFirstFailureEndsTheRun)
{
    struct Case {
        std::string failing;
        Calls calls;
        std::string out;
    };
    const std::vector<std::string> arguments = {"e.iso", "--xlsx", "r.xlsx", "--pdf", "k.pdf"};
    const Case cases[] = {
        {"iso", {"iso e.iso inventarna.sqlite"}, ""},
        {"excel", {"iso e.iso inventarna.sqlite", "excel inventarna.sqlite r.xlsx"}, "Записи: 3\n"},
        {"pdf",
         {"iso e.iso inventarna.sqlite", "excel inventarna.sqlite r.xlsx", "pdf inventarna.sqlite k.pdf"},
         "Записи: 3\n"},
    };
    for (const Case& c : cases) {
        const Outcome result = run(arguments, c.failing);
        EXPECT_NE(result.status, 0) << c.failing;
        EXPECT_EQ(result.calls, c.calls) << c.failing;
        EXPECT_EQ(result.out, c.out) << c.failing;
        // The message of the Failure is printed as it is, with a line end and no prefix.
        EXPECT_EQ(result.err, "пропало: " + c.failing + "\n");
    }
}

// Covers a second source, an unknown option and an option without its value. The whole line is
// parsed before the first step, so even the valid a.iso in front is not imported.
TEST(CommandLine, MalformedArgumentsDoNothing)
{
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"a.iso", "b.iso"}, {"a.iso", "--nema", "x"}, {"a.iso", "--db"}}) {
        const Outcome result = run(arguments);
        EXPECT_NE(result.status, 0) << arguments[1];
        EXPECT_TRUE(result.calls.empty()) << arguments[1];
        EXPECT_EQ(result.out, "") << arguments[1];
        EXPECT_NE(result.err, "") << arguments[1];
    }
}

// The workbook import obeys the same rule as the other two: when it fails, the outputs asked for
// are not started and no count is printed.
TEST(CommandLine, AFailingWorkbookImportEndsTheRun)
{
    const Outcome result = run({"i.xlsx", "--xlsx", "r.xlsx", "--pdf", "k.pdf"}, "xlsx");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.calls, Calls{"xlsx i.xlsx inventarna.sqlite"});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "пропало: xlsx\n");
}

// The options change only what the pdf operation receives; the list of steps and the printed count
// stay the same in every row.
TEST(CommandLine, PrintOptionsReachOnlyThePdf)
{
    struct Case {
        std::vector<std::string> options;
        std::optional<std::string> first;
        std::optional<std::string> last;
        std::int64_t start_page;
        PageMargin margin;
        PagePosition position;
        bool summary;
    };
    using enum PageMargin;
    using enum PagePosition;
    // A value may follow its option as the next argument or after an equals sign. Spaces around it
    // are dropped, so " 12 " arrives as "12", and " 017 " is read as the decimal number 17. The
    // first row holds the defaults: no bounds, start page 1, number at the top centre, summary
    // shown. Either bound may be given alone, and it need not be a plain number, as II-3 shows.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt, 1, Top, Center, true},
        {{"--first", " 12 ", "--last", "40"}, "12", "40", 1, Top, Center, true},
        {{"--first", "7"}, "7", std::nullopt, 1, Top, Center, true},
        {{"--last=II-3"}, std::nullopt, "II-3", 1, Top, Center, true},
        {{"--start-page", " 017 ", "--no-summary"}, std::nullopt, std::nullopt, 17, Top, Center, false},
        {{"--page-margin", "bottom", "--page-position", "right"}, std::nullopt, std::nullopt, 1, Bottom, Right, true},
        {{"--page-position=right"}, std::nullopt, std::nullopt, 1, Top, Right, true},
        {{"--page-margin", "bottom"}, std::nullopt, std::nullopt, 1, Bottom, Center, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"e.iso", "--xlsx", "r.xlsx", "--pdf", "k.pdf"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome result = run(arguments);
        const std::string what = c.options.empty() ? "(none)" : c.options[0];
        EXPECT_EQ(result.status, 0) << what << result.err;
        EXPECT_EQ(result.calls, (Calls{"iso e.iso inventarna.sqlite", "excel inventarna.sqlite r.xlsx",
                                       "pdf inventarna.sqlite k.pdf"}))
            << what;
        // An ASSERT, because the next line reads element 0 and must not run on an empty list.
        ASSERT_EQ(result.printed.size(), 1u) << what;
        const PrintOptions& printed = result.printed[0];
        EXPECT_EQ(printed.first, c.first) << what;
        EXPECT_EQ(printed.last, c.last) << what;
        EXPECT_EQ(printed.start_page, StartPage{c.start_page}) << what;
        EXPECT_EQ(printed.page_margin, c.margin) << what;
        EXPECT_EQ(printed.page_position, c.position) << what;
        EXPECT_EQ(printed.show_summary, c.summary) << what;
        EXPECT_EQ(result.out, "Записи: 3\n") << what;
    }
}

// Both extra pages are off and the library name is empty unless asked for. The two switches take
// no value and work independently of each other.
TEST(CommandLine, TheTitleAndCertificationPagesAndTheLibraryReachThePdf)
{
    struct Case {
        std::vector<std::string> options;
        bool title_page;
        bool certification;
        std::string library;
    };
    const Case cases[] = {
        {{}, false, false, ""},
        {{"--title-page"}, true, false, ""},
        {{"--certification"}, false, true, ""},
        {{"--title-page", "--certification", "--library", "Народна библиотека „Вук Караџић“"},
         true,
         true,
         "Народна библиотека „Вук Караџић“"},
        {{"--library=Градска библиотека"}, false, false, "Градска библиотека"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"e.iso", "--pdf", "k.pdf"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome result = run(arguments);
        const std::string what = c.options.empty() ? "(none)" : c.options.back();
        EXPECT_EQ(result.status, 0) << what << result.err;
        ASSERT_EQ(result.printed.size(), 1u) << what;
        EXPECT_EQ(result.printed[0].title_page, c.title_page) << what;
        EXPECT_EQ(result.printed[0].certification_page, c.certification) << what;
        EXPECT_EQ(result.printed[0].library_name, c.library) << what;
    }
    const Outcome missing = run({"e.iso", "--pdf", "k.pdf", "--library"});
    // A missing value ends with status 2, unlike a step that fails or a print option with a bad
    // value, which end with 1.
    EXPECT_EQ(missing.status, 2);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix;
    // more text may follow the message.
    EXPECT_EQ(missing.err.rfind("Опција --library тражи вредност.\n", 0), 0u) << missing.err;
    EXPECT_TRUE(missing.calls.empty());
}

// The print options are checked before the import, so a mistake in them costs no long reading and
// leaves the database untouched.
TEST(CommandLine, ABadPrintOptionFailsBeforeTheImport)
{
    const std::string place = "Неисправно место исписа броја странице.";
    const std::string start_page = "Почетни број странице мора бити позитиван цео број.";
    const std::string empty_bound = "Унесите инвентарни број за сваку укључену границу распона.";
    const std::string reversed = "Почетни инвентарни број не може бити већи од крајњег.";
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    // The words for the place are matched exactly, so "Top" is refused although "bottom" is
    // accepted elsewhere. The start page has an upper limit below that of a 64-bit integer:
    // 1000000000000000000 would fit one and is still refused. A bound that is given must not be
    // blank, unlike an empty --xlsx, which just means no output. The range 20 to 3 is reversed by
    // number, though as text "20" sorts before "3".
    const Case cases[] = {
        {{"--page-margin", "Top"}, place},
        {{"--page-margin", "горња"}, place},
        {{"--page-position", "left"}, place},
        {{"--page-position", ""}, place},
        {{"--start-page", "0"}, start_page},
        {{"--start-page", "-3"}, start_page},
        {{"--start-page", "1.5"}, start_page},
        {{"--start-page", ""}, start_page},
        {{"--start-page", "1000000000000000000"}, start_page},
        {{"--first", " "}, empty_bound},
        {{"--last="}, empty_bound},
        {{"--first", "20", "--last", "3"}, reversed},
        // The writer's order: the place, then the start page, then the range.
        {{"--first", "", "--start-page", "0", "--page-position", "lijevo"}, place},
        {{"--first", "9", "--last", "1", "--start-page", "x"}, start_page},
    };
    for (const Case& c : cases) {
        // One source for each of the three imports, since the check has to come before whichever
        // of them would run.
        for (const char* source : {"e.iso", "baza.mst", "ispravke.xlsx"}) {
            std::vector<std::string> arguments = {source, "--xlsx", "r.xlsx", "--pdf", "k.pdf"};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            const Outcome result = run(arguments);
            EXPECT_EQ(result.status, 1) << c.options[0] << " " << source;
            EXPECT_TRUE(result.calls.empty()) << c.options[0] << " " << source;
            EXPECT_EQ(result.out, "") << c.options[0];
            EXPECT_EQ(result.err, c.message + "\n") << c.options[0] << " " << c.options[1];
        }
    }
}

// The option wins over a complete conversion: with a source and --pdf on the same line, still no
// operation is called.
TEST(CommandLine, VersionPrintsTheNameAndVersionAndDoesNothingElse)
{
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--version"}, {"e.iso", "--pdf", "k.pdf", "--version"}}) {
        const Outcome result = run(arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, std::string(PROGRAM_NAME) + " " + std::string(PROGRAM_VERSION) + "\n");
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(result.calls.empty());
    }
    // A version the build declared: digits and dots.
    EXPECT_FALSE(PROGRAM_VERSION.empty());
    EXPECT_EQ(PROGRAM_VERSION.find_first_not_of("0123456789."), std::string_view::npos);
}

// Looks only for the names, so the wording of the help can change freely.
TEST(CommandLine, HelpNamesTheWorkbookSourceAndThePrintOptions)
{
    const Outcome result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* part : {".xlsx", "--first", "--last", "--start-page", "--page-margin", "--page-position",
                             "--no-summary", "--version"}) {
        EXPECT_NE(result.out.find(part), std::string::npos) << part;
    }
}

// Collects the column where each description starts and expects a single one. Columns are measured
// by display width, because a Cyrillic letter takes two bytes in UTF-8 but one place on the
// screen.
TEST(CommandLine, HelpDescriptionsStandInOneColumnWhateverTheScriptOfTheNames)
{
    // "--db ПУТАЊА" is 11 characters but 17 bytes: padded by bytes, its description stood 6
    // columns left of "--version"'s.
    const Outcome result = run({"--help"});
    ASSERT_EQ(result.status, 0);
    std::set<std::size_t> columns;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        // Lines indented by two spaces are the entries; headings and other text are passed over.
        if (!line.starts_with("  ")) continue;
        // The description starts after the first run of two or more spaces past the name.
        const std::size_t gap = line.find("  ", 2);
        // An entry with no gap has no description on its line, so it says nothing about the
        // column.
        if (gap == std::string::npos) continue;
        const std::size_t start = line.find_first_not_of(' ', gap);
        if (start == std::string::npos) continue;
        // Only the part before the description is measured, so the result is its starting column.
        columns.insert(display_width(std::string_view(line).substr(0, start)));
    }
    // Exactly one, not at most one: if the help's layout changed and no line matched, the set
    // would be empty and the test would fail instead of passing on nothing.
    EXPECT_EQ(columns.size(), 1u) << result.out;
}

// Compares the same run with and without a terminal: progress may add to standard error only,
// while the output and the steps must stay equal.
TEST(CommandLine, ProgressGoesOnlyToATerminalAndIsClearedAfterEachStep)
{
    const std::vector<std::string> arguments = {"e.iso", "--xlsx", "r.xlsx", "--pdf", "k.pdf"};
    const Outcome quiet = run(arguments);
    const Outcome shown = run(arguments, "", true);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out, quiet.out);
    EXPECT_EQ(shown.calls, quiet.calls);
    // Each step's first report shows at once; the line is wiped with spaces when the step ends.
    const std::string read = "Прочитано записа: 1 (25 %)";
    const std::string rows = "Уписано редова у Excel фајл: 1";
    const std::string pages = "Сложено страница PDF књиге: 1";
    // Builds a carriage return, the given number of spaces and another carriage return. The number
    // counts characters, not bytes: "Прочитано записа: 1 (25 %)" takes 26 places on the screen.
    const auto wipe = [](std::size_t characters) {
        std::string text(characters + 2, ' ');
        text.front() = '\r';
        text.back() = '\r';
        return text;
    };
    EXPECT_EQ(shown.err, "\r" + read + wipe(26) + "\r" + rows + wipe(30) + "\r" + pages + wipe(29));

    // A failing step clears the line before its message.
    const Outcome failed = run(arguments, "excel", true);
    // The spaces must come before the message; otherwise the end of the longer progress text would
    // remain beside it on the same line.
    EXPECT_EQ(failed.err, "\r" + read + wipe(26) + "\r" + rows + wipe(30) + "пропало: excel\n");
    // A master file's reading shows too, and a workbook's, counted in rows.
    EXPECT_EQ(run({"b.mst"}, "", true).err, "\rПрочитано записа: 1 (50 %)" + wipe(26));
    EXPECT_EQ(run({"i.xlsx"}, "", true).err, "\rПрочитано редова: 1 (75 %)" + wipe(26));
}

// The check runs right after the import and before the other outputs, wherever --check stands
// among the arguments. Findings do not change the exit status, and their count gets a line of its
// own only when it is above zero.
TEST(CommandLine, TheCheckWritesItsFindingsAfterTheImportAndCountsThemWithoutFailing)
{
    const Outcome checked = run({"e.iso", "--check", "p.xlsx", "--pdf", "k.pdf", "--xlsx", "r.xlsx"});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.calls, (Calls{"iso e.iso inventarna.sqlite", "check inventarna.sqlite", "findings p.xlsx 2",
                                    "excel inventarna.sqlite r.xlsx", "pdf inventarna.sqlite k.pdf"}));
    EXPECT_EQ(checked.out, "Записи: 3\nУпозорења: 2\n");
    // A clean catalogue still gets its workbook, and the count line stands alone.
    const Outcome clean = run({"e.iso", "--check", "p.xlsx"}, "", false, 0);
    EXPECT_EQ(clean.calls, (Calls{"iso e.iso inventarna.sqlite", "check inventarna.sqlite", "findings p.xlsx 0"}));
    EXPECT_EQ(clean.out, "Записи: 3\n");
    // A failing findings workbook fails the run after the count line, before the other outputs.
    const Outcome failed = run({"e.iso", "--check", "p.xlsx", "--pdf", "k.pdf"}, "findings");
    EXPECT_EQ(failed.status, 1);
    // The line with the number of findings is absent, as it is printed only once their workbook
    // has been written.
    EXPECT_EQ(failed.out, "Записи: 3\n");
    EXPECT_EQ(failed.err, "пропало: findings\n");
    // The findings call is the last one, so the PDF asked for on the same line was never started.
    EXPECT_EQ(failed.calls.back(), "findings p.xlsx 2");
    // Its target is checked like every output's, before anything is written.
    const std::pair<std::vector<std::string>, std::string> clashes[] = {
        {{"e.iso", "--check", "e.iso"}, "извор „e.iso“"},
        {{"e.iso", "--check", "w.sqlite", "--db", "w.sqlite"}, "радна база „w.sqlite“"},
        {{"e.iso", "--xlsx", "r.xlsx", "--check", "r.xlsx"}, "Excel фајл „r.xlsx“"},
        {{"e.iso", "--pdf", "k.pdf", "--check", "k.pdf"}, "PDF фајл „k.pdf“"},
    };
    // Each row names the findings workbook the same as one other file of the run: the source, the
    // database, the Excel file or the PDF. The message has to name both sides of the clash, so the
    // reader knows which option to change.
    for (const auto& [arguments, other] : clashes) {
        const Outcome refused = run(arguments);
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.calls.empty()) << refused.err;
        EXPECT_NE(refused.err.find("Није могуће уписати Excel фајл провере"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("то је исти фајл као " + other), std::string::npos) << refused.err;
    }
}

// The share is cut down, not rounded, so 0.4567 reads 45 % and 100 % cannot appear early. A share
// above 1 is held at 100 %, and without a share the brackets are left out.
TEST(ProgressText, CountAndShareRead)
{
    const std::tuple<std::string, ProgressReport, std::string> cases[] = {
        {"Прочитано записа", {0, 0.0}, "Прочитано записа: 0 (0 %)"},
        {"Прочитано записа", {1234, 0.4567}, "Прочитано записа: 1234 (45 %)"},
        {"Прочитано записа", {300000, 1.0}, "Прочитано записа: 300000 (100 %)"},
        {"Прочитано записа", {5, 1.2}, "Прочитано записа: 5 (100 %)"},
        {"Страница", {17, std::nullopt}, "Страница: 17"},
    };
    for (const auto& [label, report, text] : cases) EXPECT_EQ(progress_text(label, report), text);
}

// The clock is passed in and moved by hand, so the test does not sleep and its timing is exact. A
// report is shown once 100 ms have passed since the last one shown: the one at 99 ms is dropped
// and the one at 100 ms appears.
TEST(ProgressLine, PacedRewrittenInPlaceAndClearedBetweenSteps)
{
    using namespace std::chrono_literals;
    std::chrono::steady_clock::time_point now{};
    // Declared outside the inner block because the line wipes itself when it is destroyed, and
    // that last write has to land here before the text is compared.
    std::ostringstream terminal;
    {
        ProgressLine line([&terminal](std::string_view text) { terminal << text; }, [&now] { return now; });
        const ProgressCallback read = line.step("Ред");
        read({1, 0.5});  // the first report shows at once
        now += 99ms;
        read({2, 0.6});  // too soon
        now += 1ms;
        read({3, std::nullopt});  // shorter: spaces cover the rest of the longer line
        now += 250ms;
        read({4, std::nullopt});
        // No time has passed since the previous report, yet this one shows, because each step
        // starts its own pacing.
        line.step("Лист")({123456, std::nullopt});  // a new step starts from a cleared line
    }
    // "Ред: 1 (50 %)" is 13 characters and "Ред: 3" is 6, so 7 spaces follow it. The next short
    // line is padded to 13 as well, and the wipe covers the same 13. The new step's wipe covers
    // just its own 12.
    EXPECT_EQ(terminal.str(), "\rРед: 1 (50 %)\rРед: 3       \rРед: 4       \r" + std::string(13, ' ') +
                                  "\r\rЛист: 123456\r" + std::string(12, ' ') + "\r");
    // With no writer the step's callback is itself empty, so an operation can tell that nobody is
    // watching and skip its reports.
    ProgressLine none(TerminalWriter{});
    EXPECT_FALSE(none.step("Ред"));
}

// Dots at the start of the final name do not begin an extension, so "..mst" has none while
// "..a.mst" has ".mst". A closing dot counts as the extension ".", which differs from having none.
TEST(PathExtension, LastDotOfTheFinalName)
{
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"BAZA.MST", ".MST"},    {"a.b.mst", ".mst"}, {"baza", std::nullopt},       {".mst", std::nullopt},
        {"..mst", std::nullopt}, {"..a.mst", ".mst"}, {"dir.x/baza", std::nullopt}, {"baza.", "."},
    };
    for (const auto& [path, extension] : cases) EXPECT_EQ(path_extension(path), extension) << path;
    // The extension comes back in its original letter case, so it has to be lowered before
    // comparing. Lowering works for Cyrillic too, not just for ASCII letters.
    EXPECT_EQ(lower_case(".MST"), ".mst");
    EXPECT_EQ(lower_case("ИНВЕНТАР"), "инвентар");
}

}  // namespace
}  // namespace ledvora

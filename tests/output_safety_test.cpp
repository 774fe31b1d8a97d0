// Outputs never destroy a file they did not finish, never overwrite what the run reads or
// writes, and every failure a user sees is a Serbian sentence naming the file.
#include "base/failure_text.hpp"
#include "base/file_io.hpp"
#include "base/process_id.hpp"
#include "db/sqlite.hpp"
#include "db/working_database.hpp"
#include "exchange/workbook_export.hpp"
#include "exchange/workbook_import.hpp"
#include "exchange/zip_archive.hpp"
#include "print/pdf_book.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace ledvora {
namespace {

using test::TempDir;

std::filesystem::path example_iso()
{
    return test::source_dir() / "examples" / "example.iso";
}

test::ProcessResult run_ledvora(const std::vector<std::string>& arguments, const std::filesystem::path& dir,
                                std::optional<std::uint64_t> file_size_limit = std::nullopt)
{
    return test::run_program(test::command_line_program(), arguments, dir, file_size_limit);
}

// Every file of a folder with its size and a hash of its bytes, to compare a folder before
// and after a run.
std::map<std::string, std::string> folder_files(const std::filesystem::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = test::read_file(entry.path());
        files[test::path_text(entry.path().lexically_relative(dir))] = std::to_string(bytes.size()) + " bytes, hash " +
                                                                       std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// The messages of a failed first import: the missing source, and the missing XRF file.
bool is_import_failure(const std::string& text)
{
    return text == "Фајл „nope.iso“ не постоји.\n" ||
           text == "„BAZA.MST“: Потребан је пратећи XRF фајл са истим именом у истој фасцикли као MST.\n";
}

// The folder's files apart from the working database, which a run imports anew.
std::map<std::string, std::string> outputs_and_sources(const std::filesystem::path& dir)
{
    std::map<std::string, std::string> files = folder_files(dir);
    files.erase("s.sqlite");
    return files;
}

// A folder with the example source, its database and an earlier workbook and book (where
// this build writes books), all made by a good run, and link.iso, a symbolic link to the
// source, where the system lets the test make one.
struct ConvertedFolder {
    TempDir dir;
    std::string no_link;  // why there is no link.iso; empty when there is
    ConvertedFolder()
    {
        std::filesystem::copy_file(example_iso(), dir / "src.iso");
        const std::vector<std::string> arguments = {"src.iso",  "--db",  "s.sqlite", "--xlsx",
                                                    "old.xlsx", "--pdf", "old.pdf"};
        const auto result = run_ledvora(arguments, dir.path());
        EXPECT_EQ(result.status, 0) << result.err;
        std::filesystem::create_directory(dir / "sub");
        no_link = test::make_symlink(dir / "src.iso", dir / "link.iso");
    }
};

// Whether a case of a test can run: it needs the link where it names it. Otherwise `skipped`
// gains why.
bool can_run(const ConvertedFolder& folder, const std::vector<std::string>& arguments, std::string& skipped)
{
    const auto names = [&](std::string_view what) {
        for (const std::string& argument : arguments) {
            if (argument == what) return true;
        }
        return false;
    };
    std::string why;
    if (names("link.iso") && !folder.no_link.empty()) why = folder.no_link;
    if (why.empty()) return true;
    std::string shown;
    for (const std::string& argument : arguments) shown += " " + argument;
    skipped += "\n  skipped (" + why + "):" + shown;
    return false;
}

TEST(OutputSafety, ATargetThatIsAnotherFileOfTheRunFailsBeforeAnythingIsWritten)
{
    ConvertedFolder folder;
    const auto& dir = folder.dir;
    struct Case {
        std::vector<std::string> arguments;
        std::string named;  // the target's spelling in the message
    };
    const Case cases[] = {
        {{"src.iso", "--db", "s.sqlite", "--pdf", "src.iso"}, "src.iso"},
        {{"src.iso", "--db", "s.sqlite", "--pdf", "sub/../src.iso"}, "sub/../src.iso"},
        {{"src.iso", "--db", "s.sqlite", "--xlsx", "link.iso"}, "link.iso"},
        {{"src.iso", "--db", "s.sqlite", "--pdf", test::path_text(dir / "s.sqlite")},
         test::path_text(dir / "s.sqlite")},
        {{"src.iso", "--db", "./s.sqlite", "--xlsx", "s.sqlite"}, "s.sqlite"},
        {{"src.iso", "--db", "s.sqlite", "--xlsx", "old.xlsx", "--pdf", "old.xlsx"}, "old.xlsx"},
        {{"src.iso", "--db", "new.xlsx", "--xlsx", "new.xlsx"}, "new.xlsx"},
        {{"src.iso", "--db", "src.iso"}, "src.iso"},
        {{"link.iso", "--db", "sub/../src.iso"}, "sub/../src.iso"},
    };
    const auto before = folder_files(dir.path());
    std::string skipped;
    for (const Case& c : cases) {
        // Refused before anything is written: no case needs the PDF writer.
        if (!can_run(folder, c.arguments, skipped)) continue;
        const auto result = run_ledvora(c.arguments, dir.path());
        const std::string what = c.arguments[c.arguments.size() - 1];
        EXPECT_NE(result.status, 0) << what;
        EXPECT_EQ(result.out, "") << what;
        EXPECT_TRUE(result.err.starts_with("Није могуће уписати ")) << result.err;
        EXPECT_TRUE(test::contains(result.err, "„" + c.named + "“: то је исти фајл као ")) << result.err;
        EXPECT_EQ(folder_files(dir.path()), before) << what;
    }
    if (!skipped.empty()) GTEST_SKIP() << "the other cases passed;" << skipped;
}

TEST(OutputSafety, TheCoreOperationsRefuseTheirOwnDatabaseAsTarget)
{
    ConvertedFolder folder;
    const auto& dir = folder.dir;
    const auto db = dir / "s.sqlite";
    const auto before = folder_files(dir.path());
    const auto other_spelling = dir / "sub" / ".." / "s.sqlite";
    std::vector<std::string> texts = {test::user_text([&] { excel(db, other_spelling); }),
                                      test::user_text([&] { import_excel(dir / "old.xlsx", dir / "old.xlsx"); }),
                                      test::user_text([&] { pdf(db, other_spelling); })};
    std::string skipped;
    if (folder.no_link.empty()) {
        texts.push_back(test::user_text([&] { import_iso(dir / "src.iso", dir / "link.iso"); }));
    } else {
        skipped += "\n  skipped (" + folder.no_link + "): the import into a link to its source";
    }
    for (const std::string& text : texts) {
        EXPECT_TRUE(text.starts_with("Није могуће уписати ")) << text;
        EXPECT_TRUE(test::contains(text, "то је исти фајл као")) << text;
    }
    EXPECT_EQ(folder_files(dir.path()), before);
    if (!skipped.empty()) GTEST_SKIP() << "the other cases passed;" << skipped;
}

TEST(OutputSafety, UnwritableTargetsFailWithASentenceAndLeaveNothingBehind)
{
    ConvertedFolder folder;
    const auto& dir = folder.dir;
    const auto before = outputs_and_sources(dir.path());
    const std::vector<std::pair<std::string, std::string>> targets = {
        {"нема/књига", "у фасцикли која не постоји"},
        {"sub", "фасцикла"},
    };
    for (const auto& [target, what] : targets) {
        for (const std::string option : {"--xlsx", "--pdf"}) {
            const auto result = run_ledvora({"src.iso", "--db", "s.sqlite", option, target}, dir.path());
            EXPECT_EQ(result.status, 1) << what << option;
            const std::string kind = option == "--xlsx" ? "Excel" : "PDF";
            EXPECT_TRUE(result.err.starts_with("Није могуће уписати " + kind + " фајл „" + target + "“: "))
                << result.err;
            EXPECT_EQ(result.err.find("[ERROR]"), std::string::npos) << result.err;
            EXPECT_EQ(outputs_and_sources(dir.path()), before) << what << option;
        }
    }
}

TEST(OutputSafety, AFullDiskLeavesThePreviousFileAndReportsIt)
{
    if (const std::string_view why = test::file_size_limit_unavailable(); !why.empty()) GTEST_SKIP() << why;
    ConvertedFolder folder;
    const auto& dir = folder.dir;
    const auto before = folder_files(dir.path());
    // Far below the size of each output, far above the few bytes of the command line's own.
    constexpr std::uint64_t limit = std::uint64_t{16} * 1024;
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"excel", "s.sqlite", "old.xlsx"}, "Није могуће уписати Excel фајл „old.xlsx“: "},
        {{"pdf", "s.sqlite", "old.pdf"}, "Није могуће уписати PDF фајл „old.pdf“: "},
        {{"import-iso", "src.iso", "s.sqlite"}, "Није могуће уписати радну базу „s.sqlite“: "},
    };
    for (const auto& [arguments, sentence] : cases) {
        const auto result = test::run_program(test::built_program("ledvora-devtool"), arguments, dir.path(), limit);
        EXPECT_EQ(result.status, 1) << arguments[0];
        EXPECT_TRUE(result.err.starts_with(sentence)) << result.err;
        EXPECT_EQ(folder_files(dir.path()), before) << arguments[0];
    }
}

// The disk fills only while the workbook writer assembles the finished sheet from its own
// temporary files, after every row was written: the writer itself reports nothing, and the
// sheet would come out cut short.
TEST(OutputSafety, AFullDiskWhileTheWorkbookIsClosedLeavesThePreviousFile)
{
    if (const std::string_view why = test::file_size_limit_unavailable(); !why.empty()) GTEST_SKIP() << why;
    ConvertedFolder folder;
    const auto& dir = folder.dir;
    const std::uint64_t sheet = ZipArchive(dir / "old.xlsx").part_sizes().at("xl/worksheets/sheet1.xml");
    // Just short of the sheet's own size: its rows alone still fit, and so does the compressed
    // workbook.
    const std::uint64_t limit = sheet - 64;
    ASSERT_LT(std::filesystem::file_size(dir / "old.xlsx"), limit);
    const auto before = folder_files(dir.path());
    const auto result = test::run_program(test::built_program("ledvora-devtool"), {"excel", "s.sqlite", "old.xlsx"},
                                          dir.path(), limit);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.starts_with("Није могуће уписати Excel фајл „old.xlsx“: ")) << result.err;
    EXPECT_EQ(folder_files(dir.path()), before);
}

// A stream's failed writes are heard of when it is flushed: the one pending in its buffer
// then, and one that failed earlier, whose cause is gone.
TEST(OutputSafety, AFlushedStreamReportsItsFailedWrites)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here to fail the writes";
    for (const bool buffered : {true, false}) {
        UniqueFile full(std::fopen("/dev/full", "wb"));
        ASSERT_TRUE(full);
        if (!buffered) std::setvbuf(full.get(), nullptr, _IONBF, 0);
        std::fwrite("rows", 1, 4, full.get());
        try {
            flush_and_measure(full.get());
            ADD_FAILURE() << "no failure, buffered " << buffered;
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code().value(), buffered ? ENOSPC : EIO);
        }
    }
    TempDir dir;
    UniqueFile good(open_for_writing(dir / "good.tmp"));
    std::fwrite("rows", 1, 4, good.get());
    EXPECT_EQ(flush_and_measure(good.get()), 4u);
}

// A child process killed while it writes the book or the workbook: the previous file stays
// byte for byte, and a stray temporary file is the only trace. (Where the kill lands varies;
// a run that finished first has replaced the file with a complete one.)
TEST(OutputSafety, AKilledExportLeavesThePreviousFile)
{
    TempDir dir;
    const auto iso = dir / "big.iso";
    ASSERT_EQ(test::run_program(test::built_program("ledvora-devtool"),
                                {"generate", "--records", "20000", "--seed", "3", "--iso", test::path_text(iso)})
                  .status,
              0);
    const auto db = dir / "big.sqlite";
    import_iso(iso, db);
    for (const std::string kind : {"pdf", "excel"}) {
        const auto target = dir / ("old." + std::string(kind == "pdf" ? "pdf" : "xlsx"));
        test::write_file(target, "the previous good file");
        test::RunningProgram child(test::built_program("ledvora-devtool"),
                                   {kind, test::path_text(db), test::path_text(target)});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const test::ProgramEnd end = child.kill();
        const std::string after = test::read_file(target);
        if (end.killed) {
            EXPECT_EQ(after, "the previous good file") << kind;
        } else {
            EXPECT_EQ(end.status, 0) << kind;
            EXPECT_TRUE(kind == "pdf" ? after.starts_with("%PDF") : after.starts_with("PK")) << kind;
        }
        int others = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = test::path_text(entry.path().filename());
            if (name != "big.iso" && name != "big.sqlite" && name != "old.pdf" && name != "old.xlsx") {
                ++others;
                EXPECT_TRUE(name.ends_with(".tmp")) << name;
            }
        }
        EXPECT_LE(others, 1) << kind;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            if (entry.path().extension() == ".tmp") std::filesystem::remove(entry.path());
        }
    }
}

// The files of a folder whose names begin with `prefix`.
std::vector<std::string> names_beginning(const std::filesystem::path& dir, std::string_view prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = test::path_text(entry.path().filename());
        if (name.starts_with(prefix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputSafety, AnInterruptedExportRemovesItsTemporaryFile)
{
    if (const std::string_view why = test::interrupt_unavailable(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    const auto iso = dir / "big.iso";
    test::generate_iso(iso, 20000, 3);
    import_iso(iso, dir / "big.sqlite");
    // Also in a folder so deep that the temporary file's path is past 2,000 bytes.
    std::filesystem::path deep = dir.path();
    for (int level = 0; level < 10; ++level) deep /= std::string(200, 'd');
    std::filesystem::create_directories(deep);
    for (const auto& target : {dir / "old.pdf", dir / "old.xlsx", deep / "old.pdf"}) {
        const std::string name = test::path_text(target.filename());
        test::write_file(target, "the previous good file");
        // The database exists, so the import writes it in place; the output's temporary file
        // is there from the output's start until its end.
        test::RunningProgram child(test::command_line_program(),
                                   {test::path_text(iso), "--db", test::path_text(dir / "big.sqlite"),
                                    name == "old.pdf" ? "--pdf" : "--xlsx", test::path_text(target)});
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (names_beginning(target.parent_path(), name + ".~").empty() &&
               std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const test::ProgramEnd end = child.interrupt();
        if (end.killed) {
            EXPECT_EQ(test::read_file(target), "the previous good file") << test::path_text(target);
        } else {
            EXPECT_EQ(end.status, 0) << test::path_text(target) << ": the run ended before the interrupt";
        }
        EXPECT_TRUE(names_beginning(target.parent_path(), name + ".~").empty()) << test::path_text(target);
    }
}

TEST(OutputSafety, AWriteRemovesTheLeftoversOfEarlierRunsThatNoLongerRun)
{
    TempDir dir;
    const auto db = dir / "w.sqlite";
    import_iso(example_iso(), db);
    // Named by a process id that no process has, by this test's own running process, not by
    // a process at all, and for another target.
    const std::string gone = "999999999-0123456789abcdef";
    const std::string running = std::to_string(current_process_id()) + "-0123456789abcdef";
    const std::vector<std::string> leftovers = {"book.pdf.~" + gone + ".tmp", "book.pdf.~" + gone + ".tmp-journal"};
    const std::vector<std::string> kept = {"book.pdf.~" + running + ".tmp", "book.pdf.~x-0123456789abcdef.tmp",
                                           "book.pdf.~" + gone + ".txt", "other.pdf.~" + gone + ".tmp"};
    for (const auto& name : leftovers) test::write_file(dir / name, "left");
    for (const auto& name : kept) test::write_file(dir / name, "kept");
    pdf(db, dir / "book.pdf");
    for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(test::read_file(dir / name), "kept") << name;
}

TEST(OutputSafety, AFailedFirstImportLeavesNoFile)
{
    TempDir dir;
    test::write_file(dir / "BAZA.MST", "not a master file");
    const std::vector<std::vector<std::string>> runs = {
        {"nope.iso", "--db", "a.sqlite"},
        {"BAZA.MST", "--db", "a.sqlite"},
    };
    for (const auto& arguments : runs) {
        const auto result = run_ledvora(arguments, dir.path());
        EXPECT_EQ(result.status, 1) << arguments[0];
        EXPECT_TRUE(is_import_failure(result.err)) << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "a.sqlite")) << arguments[0];
        EXPECT_FALSE(std::filesystem::exists(dir / "a.sqlite-journal")) << arguments[0];
    }
    const auto bad = dir / "bad.iso";
    test::write_file(bad, "00010");
    EXPECT_ANY_THROW(import_iso(bad, dir / "b.sqlite"));
    EXPECT_FALSE(std::filesystem::exists(dir / "b.sqlite"));
}

TEST(OutputSafety, TheLoserOfTwoImportsIntoOneNewPathFailsAndTheWinnersDatabaseStays)
{
    TempDir dir;
    const auto db = dir / "w.sqlite";
    // Another import into the same new path runs, and finishes, while this one reads its source.
    bool other_ran = false;
    const std::string text = test::user_text([&] {
        import_records(
            [&]() -> std::optional<SourceRecord> {
                if (!std::exchange(other_ran, true)) import_iso(example_iso(), db);
                return std::nullopt;
            },
            db, "ISO");
    });
    EXPECT_EQ(text, "Није могуће уписати радну базу „" + test::path_text(db) + "“: фајл већ постоји.");
    EXPECT_EQ(bibliographic_record_count(db), 276);
    EXPECT_EQ(folder_files(dir.path()).size(), 1u) << "only the winner's database is left";

    // Real programs started together, a few times over: whoever loses fails cleanly, and a
    // complete database is left with nothing beside it.
    for (int round = 0; round < 8; ++round) {
        const auto target = dir / ("race" + std::to_string(round) + ".sqlite");
        test::ProcessResult results[2];
        std::thread other([&] {
            results[1] = run_ledvora({test::path_text(example_iso()), "--db", test::path_text(target)}, dir.path());
        });
        results[0] = run_ledvora({test::path_text(example_iso()), "--db", test::path_text(target)}, dir.path());
        other.join();
        for (const auto& result : results) {
            EXPECT_TRUE(result.status == 0 || result.err == "Није могуће уписати радну базу „" +
                                                                test::path_text(target) + "“: фајл већ постоји.\n")
                << result.status << " " << result.err;
        }
        EXPECT_TRUE(results[0].status == 0 || results[1].status == 0);
        EXPECT_EQ(bibliographic_record_count(target), 276);
    }
    EXPECT_EQ(folder_files(dir.path()).size(), 9u) << "a temporary file or journal was left";
}

TEST(OutputSafety, AFullDiskDuringAnImportLeavesTheDatabaseRolledBackWithoutItsJournal)
{
    if (const std::string_view why = test::file_size_limit_unavailable(); !why.empty()) GTEST_SKIP() << why;
    // The disk fills while SQLite writes the database's pages: its own rollback fails and leaves
    // a hot journal, which the file alone, copied elsewhere, would lack.
    TempDir dir;
    const auto db = dir / "w.sqlite";
    import_iso(example_iso(), db);
    const std::vector<InventoryRow> before = rows(db);
    const auto big = dir / "big.iso";
    ASSERT_EQ(test::run_program(test::built_program("ledvora-devtool"),
                                {"generate", "--records", "3000", "--seed", "1", "--iso", test::path_text(big)})
                  .status,
              0);
    const std::uint64_t limit = std::filesystem::file_size(db) * 2;
    const auto result = run_ledvora({"big.iso", "--db", "w.sqlite"}, dir.path(), limit);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Није могуће уписати радну базу „w.sqlite“: фајл је превелик.\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "w.sqlite-journal"));
    const auto alone = dir / "copy" / "w.sqlite";
    std::filesystem::create_directory(dir / "copy");
    std::filesystem::copy_file(db, alone);
    {
        Connection connection(alone, Connection::Mode::ReadOnly);
        Statement check = connection.prepare("PRAGMA integrity_check");
        ASSERT_TRUE(check.step());
        EXPECT_EQ(check.column_text(0), "ok");
    }
    EXPECT_EQ(rows(alone), before);
}

TEST(OutputSafety, ReadsSeeThePreviousContentAfterAKilledImport)
{
    TempDir dir;
    const auto db = dir / "w.sqlite";
    import_iso(example_iso(), db);
    const std::vector<InventoryRow> before = rows(db);
    ASSERT_FALSE(before.empty());

    // A program dies in the middle of an import, its transaction open: killed once the
    // transaction has begun to write, long before a catalogue this large is read.
    const auto big = dir / "big.iso";
    ASSERT_EQ(test::run_program(test::built_program("ledvora-devtool"),
                                {"generate", "--records", "20000", "--seed", "5", "--iso", test::path_text(big)})
                  .status,
              0);
    test::RunningProgram child(test::built_program("ledvora-devtool"),
                               {"import-iso", test::path_text(big), test::path_text(db)});
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(dir / "w.sqlite-journal") && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(child.kill().killed);
    ASSERT_TRUE(std::filesystem::exists(dir / "w.sqlite-journal"));

    EXPECT_EQ(rows(db), before);
    EXPECT_EQ(export_rows(db).size(), 400u);
    EXPECT_EQ(bibliographic_record_count(db), 276);
    EXPECT_NO_THROW(excel(db, dir / "a.xlsx"));
    EXPECT_NO_THROW(pdf(db, dir / "a.pdf"));
}

}  // namespace
}  // namespace ledvora

// What stands at a path decides how the command line treats it: an output is written through a
// link to the file it names, straight into a named pipe or a device, and refused anywhere else
// that is not a regular file; the working database follows a link and is never anything but a
// regular file; a source is read only from a regular file. Nothing that is not a regular file
// is ever replaced by one.
#include "base/file_io.hpp"
#include "base/file_kind.hpp"
#include "base/replacing_file.hpp"
#include "db/working_database.hpp"
#include "special_files.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ledvora {
namespace {

using test::TempDir;

test::ProcessResult run_ledvora(const std::vector<std::string>& arguments, const std::filesystem::path& dir)
{
    return test::run_program(test::command_line_program(), arguments, dir);
}

// The names of temporary files left anywhere under `dir`.
std::vector<std::string> temporaries_under(const std::filesystem::path& dir)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = test::path_text(entry.path().filename());
        if (name.find(".~") != std::string::npos || name.ends_with("-journal")) found.push_back(name);
    }
    return found;
}

bool is_link_to(const std::filesystem::path& link, const std::filesystem::path& target)
{
    std::error_code error;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(link, error)) &&
           std::filesystem::read_symlink(link, error) == target;
}

// A folder with the example source, its database, and a folder `sub` for what links name.
struct SourceFolder {
    TempDir dir;
    SourceFolder()
    {
        std::filesystem::copy_file(test::source_dir() / "examples" / "example.iso", dir / "src.iso");
        std::filesystem::create_directory(dir / "sub");
    }
};

// What a case makes at the target "t" before the run, and what the run must leave there.
struct TargetCase {
    std::string kind;
    // Makes "t" (and what it names) in the folder; returns why this system cannot, or empty.
    std::function<std::string(const TempDir&)> make;
    // The run's failure on standard error ("" when it succeeds), the target's name left out.
    std::string refusal;
    // Where the output's bytes must be after a good run, relative to the folder; "" for a
    // named pipe, read by a reader of its own; "-" for a device, where they are gone.
    std::string written;
    // True when "t" still is what `make` made.
    std::function<bool(const TempDir&)> unchanged;
};

std::vector<TargetCase> target_cases()
{
    const auto link = [](const char* to) {
        return [to](const TempDir& dir) { return test::make_symlink(to, dir / "t"); };
    };
    const auto still_link = [](const char* to) {
        return [to](const TempDir& dir) { return is_link_to(dir / "t", to); };
    };
    return {
        {"a regular file",
         [](const TempDir& dir) {
             test::write_file(dir / "t", "old");
             return std::string();
         },
         "", "t", [](const TempDir& dir) { return std::filesystem::is_regular_file(dir / "t"); }},
        {"a link to a file in another folder",
         [](const TempDir& dir) {
             test::write_file(dir / "sub" / "real", "old");
             return test::make_symlink("sub/real", dir / "t");
         },
         "", "sub/real", still_link("sub/real")},
        {"a link to a file that does not exist yet", link("sub/new"), "", "sub/new", still_link("sub/new")},
        {"a named pipe with a reader", [](const TempDir& dir) { return test::make_fifo(dir / "t"); }, "", "",
         [](const TempDir& dir) { return std::filesystem::is_fifo(dir / "t"); }},
        {"a link to the null device", link("/dev/null"), "", "-", still_link("/dev/null")},
        {"a null device node", [](const TempDir& dir) { return test::make_null_device(dir / "t"); }, "", "-",
         [](const TempDir& dir) { return std::filesystem::is_character_file(dir / "t"); }},
        {"a folder",
         [](const TempDir& dir) {
             std::filesystem::create_directory(dir / "t");
             return std::string();
         },
         "на том месту је фасцикла.", "", [](const TempDir& dir) { return std::filesystem::is_directory(dir / "t"); }},
        {"a socket", [](const TempDir& dir) { return test::make_socket(dir / "t"); },
         "то није обичан фајл, него сокет.", "",
         [](const TempDir& dir) { return std::filesystem::is_socket(dir / "t"); }},
    };
}

TEST(TargetKinds, AWorkbookOrBookIsWrittenThroughALinkIntoAPipeOrDeviceAndRefusedElsewhere)
{
    std::string skipped;
    for (const TargetCase& c : target_cases()) {
        for (const std::string option : {"--pdf", "--xlsx"}) {
            const std::string what = c.kind + ", " + option;
            SourceFolder folder;
            const TempDir& dir = folder.dir;
            if (const std::string why = c.make(dir); !why.empty()) {
                skipped += "\n  " + what + ": " + why;
                continue;
            }
            std::optional<test::FifoReader> reader;
            if (std::filesystem::is_fifo(dir / "t")) reader.emplace(dir / "t");
            const auto result = run_ledvora({"src.iso", "--db", "s.sqlite", option, "t"}, dir.path());
            const std::string bytes = reader ? reader->finish() : std::string();
            EXPECT_TRUE(c.unchanged(dir)) << what << ": the target was replaced";
            EXPECT_TRUE(temporaries_under(dir.path()).empty()) << what << ": " << temporaries_under(dir.path()).front();
            if (!c.refusal.empty()) {
                const std::string kind = option == "--pdf" ? "PDF" : "Excel";
                EXPECT_EQ(result.status, 1) << what;
                EXPECT_EQ(result.err, "Није могуће уписати " + kind + " фајл „t“: " + c.refusal + "\n") << what;
                continue;
            }
            EXPECT_EQ(result.status, 0) << what << ": " << result.err;
            if (c.written == "-") continue;
            const std::string output = c.written.empty() ? bytes : test::read_file(dir / c.written);
            // A whole book or workbook: a PDF ends with its end-of-file mark, a workbook (a ZIP
            // archive) with the end of its central directory.
            if (option == "--pdf") {
                EXPECT_TRUE(output.starts_with("%PDF-") && output.ends_with("%%EOF\n"))
                    << what << ": " << output.size();
            } else {
                EXPECT_TRUE(output.starts_with("PK\3\4") && output.size() > 22 &&
                            output.compare(output.size() - 22, 4, "PK\5\6") == 0)
                    << what << ": " << output.size();
            }
        }
    }
    if (!skipped.empty()) GTEST_SKIP() << "the other cases passed; skipped:" << skipped;
}

TEST(TargetKinds, TheDatabaseFollowsALinkAndIsOnlyEverARegularFile)
{
    struct Case {
        std::string kind;
        std::function<std::string(const TempDir&)> make;
        std::string source;
        std::string refusal;   // "" when the import succeeds
        std::string database;  // where the database is after the run, "" for none
    };
    const Case cases[] = {
        {"a link to a database in another folder",
         [](const TempDir& dir) {
             EXPECT_EQ(run_ledvora({"src.iso", "--db", "sub/real.sqlite"}, dir.path()).status, 0);
             return test::make_symlink("sub/real.sqlite", dir / "t");
         },
         "src.iso", "", "sub/real.sqlite"},
        {"a link to a database that does not exist yet",
         [](const TempDir& dir) { return test::make_symlink("sub/new.sqlite", dir / "t"); }, "src.iso", "",
         "sub/new.sqlite"},
        // A failed first import leaves no file, also where a link points.
        {"a link to a database that does not exist yet, the import failing",
         [](const TempDir& dir) { return test::make_symlink("sub/new.sqlite", dir / "t"); }, "nope.iso",
         "Фајл „nope.iso“ не постоји.", ""},
        {"a link to the null device", [](const TempDir& dir) { return test::make_symlink("/dev/null", dir / "t"); },
         "src.iso", "Није могуће уписати радну базу „t“: то није обичан фајл, него уређај.", ""},
        {"a socket", [](const TempDir& dir) { return test::make_socket(dir / "t"); }, "src.iso",
         "Није могуће уписати радну базу „t“: то није обичан фајл, него сокет.", ""},
    };
    std::string skipped;
    for (const Case& c : cases) {
        SourceFolder folder;
        const TempDir& dir = folder.dir;
        if (const std::string why = c.make(dir); !why.empty()) {
            skipped += "\n  " + c.kind + ": " + why;
            continue;
        }
        const auto kind_before = std::filesystem::symlink_status(dir / "t").type();
        const auto result = run_ledvora({c.source, "--db", "t"}, dir.path());
        EXPECT_EQ(std::filesystem::symlink_status(dir / "t").type(), kind_before) << c.kind << ": replaced";
        EXPECT_TRUE(temporaries_under(dir.path()).empty()) << c.kind;
        if (c.refusal.empty()) {
            EXPECT_EQ(result.status, 0) << c.kind << ": " << result.err;
        } else {
            EXPECT_EQ(result.status, 1) << c.kind;
            EXPECT_EQ(result.err, c.refusal + "\n") << c.kind;
        }
        if (c.database.empty()) {
            EXPECT_FALSE(std::filesystem::exists(dir / "sub" / "new.sqlite")) << c.kind;
        } else {
            EXPECT_EQ(bibliographic_record_count(dir / c.database), 276) << c.kind;
        }
    }
    if (!skipped.empty()) GTEST_SKIP() << "the other cases passed; skipped:" << skipped;
}

TEST(TargetKinds, ASourceThatIsNotARegularFileIsRefusedAtOnceNamingTheFileChosen)
{
    struct Case {
        std::string name;  // the source as the librarian names it, its kind told by its ending
        std::function<std::string(const std::filesystem::path&)> make;
        std::string cause;
    };
    const Case cases[] = {
        {"pipe.iso", [](const auto& path) { return test::make_fifo(path); }, "то није обичан фајл, него именована цев"},
        {"null.mst", [](const auto& path) { return test::make_symlink("/dev/null", path); },
         "то није обичан фајл, него уређај"},
        {"socket.xlsx", [](const auto& path) { return test::make_socket(path); }, "то није обичан фајл, него сокет"},
    };
    std::string skipped;
    for (const Case& c : cases) {
        SourceFolder folder;
        const TempDir& dir = folder.dir;
        ASSERT_EQ(run_ledvora({"src.iso", "--db", "s.sqlite"}, dir.path()).status, 0);
        if (const std::string why = c.make(dir / c.name); !why.empty()) {
            skipped += "\n  " + c.name + ": " + why;
            continue;
        }
        // A reader that waited for the pipe's writer would be let go after a few seconds.
        test::FifoUnblocker unblocker(dir / c.name);
        const auto result = run_ledvora({c.name, "--db", "s.sqlite"}, dir.path());
        EXPECT_FALSE(unblocker.stop()) << c.name << ": the run waited for a writer";
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(result.err, "Није могуће прочитати фајл „" + c.name + "“: " + c.cause + ".\n");
        EXPECT_EQ(bibliographic_record_count(dir / "s.sqlite"), 276) << c.name;
    }
    if (!skipped.empty()) GTEST_SKIP() << "the other cases passed; skipped:" << skipped;
}

// The files the program keeps for itself (the window's settings, its databases) are read and
// replaced only as regular files: a link is followed, a named pipe refused without waiting for a
// writer and never replaced.
TEST(TargetKinds, TheProgramsOwnFilesAreReadAndReplacedOnlyAsRegularFiles)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    if (const std::string why = test::make_fifo(dir / "pipe.json"); !why.empty()) GTEST_SKIP() << why;
    test::FifoUnblocker unblocker(dir / "pipe.json");
    const auto refusal = [](const auto& work) {
        try {
            work();
        } catch (const std::system_error& error) {
            return error.code();
        }
        return std::error_code();
    };
    EXPECT_EQ(refusal([&] { UniqueFile read(open_for_reading(dir / "pipe.json")); }),
              not_a_regular_file(FileKind::Fifo));
    EXPECT_EQ(refusal([&] { ReplacingFile replacing(dir / "pipe.json"); }), not_a_regular_file(FileKind::Fifo));
    EXPECT_FALSE(unblocker.stop()) << "the read waited for a writer";
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.json"));

    test::write_file(dir / "sub" / "settings.json", "old");
    if (const std::string why = test::make_symlink("sub/settings.json", dir / "link.json"); !why.empty()) {
        GTEST_SKIP() << "the pipe passed; " << why;
    }
    ReplacingFile replacing(dir / "link.json");
    EXPECT_EQ(replacing.temporary().parent_path(), dir / "sub");
    write_file_bytes(replacing.temporary(), "new");
    replacing.commit();
    EXPECT_TRUE(is_link_to(dir / "link.json", "sub/settings.json"));
    EXPECT_EQ(test::read_file(dir / "link.json"), "new");
}

}  // namespace
}  // namespace ledvora

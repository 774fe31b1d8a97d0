// Paths as long as the system accepts: the interrupt registry keeps them whole, and a working
// database at a path longer than SQLite takes is refused as a path too long.
#include "base/interrupt_cleanup.hpp"
#include "db/working_database.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ledvora {
namespace {

using test::TempDir;

// A path of exactly `bytes` bytes (UTF-8) in `base`, through folders made for it, its file
// name ending in `ending`.
std::filesystem::path path_of_length(const std::filesystem::path& base, std::size_t bytes, std::string_view ending)
{
    std::filesystem::path path = base;
    const auto length = [&] { return test::path_text(path).size(); };
    // Each name at most 200 bytes, well below the 255 a file system allows.
    while (bytes - length() > 1 + 200 + ending.size() + 1) {
        path /= std::string(200, 'a');
    }
    std::filesystem::create_directories(path);
    const std::size_t rest = bytes - length() - 1;
    path /= std::string(rest - ending.size(), 'b') + std::string(ending);
    return path;
}

TEST(LongPaths, TheInterruptRegistryKeepsNamesOfAnyLengthWithTheirCompanions)
{
    TempDir dir;
#ifdef _WIN32
    // Windows takes a path past its old limit of 260 characters in this form (under Wine, as
    // far as the Unix path beneath it holds).
    const std::filesystem::path base = L"\\\\?\\" + std::filesystem::absolute(dir.path()).make_preferred().native();
#else
    const std::filesystem::path base = dir.path();
#endif
#ifdef _WIN32
    // Under Wine the Unix path beneath is longer than the Windows one by the prefix's folder,
    // and Linux takes 4,095 bytes: well past the old limit, short of that.
    const std::vector<std::size_t> lengths = {100, 1100, 3000};
#else
    // Up to the 4,095 bytes Linux takes, for the journal, whose name is 8 bytes longer.
    const std::vector<std::size_t> lengths = {100, 1100, 4087};
#endif
    std::vector<std::filesystem::path> removed;
    std::vector<InterruptCleanup> kept(lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const auto file = path_of_length(base / std::to_string(i), lengths[i], ".tmp");
        auto journal = file;
        journal += "-journal";
        test::write_file(file, "pages");
        test::write_file(journal, "pages");
        kept[i].watch(file, journal);
        removed.push_back(file);
        removed.push_back(journal);
    }
    // A file kept and let go again is not the handler's.
    const auto released = base / "released.tmp";
    test::write_file(released, "done");
    InterruptCleanup(released).release();

    remove_registered_temporaries();
    for (const auto& file : removed) {
        EXPECT_FALSE(std::filesystem::exists(file)) << test::path_text(file).size() << " bytes";
    }
    EXPECT_TRUE(std::filesystem::exists(released));
}

TEST(LongPaths, ADatabasePathLongerThanSQLiteTakesIsRefusedAsTooLong)
{
#ifdef _WIN32
    GTEST_SKIP() << "SQLite's limit on Windows lies beyond the 260 characters the test's own file calls take";
#endif
    TempDir dir;
    const auto source = test::source_dir() / "examples" / "example.iso";
    // SQLite holds 512 bytes, and the journal's name is eight bytes longer than its database's.
    // A new database's temporary name, longer by 23 bytes and the process id's digits (a single
    // one in a container of its own), is past it; existing ones are past it themselves, by
    // their journal only or by far.
    const auto fresh = path_of_length(dir / "new", 482, ".sqlite");
    const std::vector<std::filesystem::path> existing = {path_of_length(dir / "old" / "near", 508, ".sqlite"),
                                                         path_of_length(dir / "old" / "far", 1114, ".sqlite")};
    import_iso(source, dir / "good.sqlite");
    std::vector<std::filesystem::path> refused = {fresh};
    for (const auto& db : existing) {
        std::filesystem::copy_file(dir / "good.sqlite", db);
        refused.push_back(db);
    }
    for (const auto& db : refused) {
        const auto result = test::run_program(test::command_line_program(),
                                              {test::path_text(source), "--db", test::path_text(db)});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "Није могуће уписати радну базу „" + test::path_text(db) + "“: путања је предугачка.\n");
    }
    EXPECT_FALSE(std::filesystem::exists(fresh));
    for (const auto& db : existing) EXPECT_EQ(test::read_file(db), test::read_file(dir / "good.sqlite"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fresh.parent_path()), {}), 0);

    // One whose journal's name is just as long as SQLite holds is imported into.
    const auto longest = path_of_length(dir / "fits", 504, ".sqlite");
    std::filesystem::copy_file(dir / "good.sqlite", longest);
    const auto result = test::run_program(test::command_line_program(),
                                          {test::path_text(source), "--db", test::path_text(longest)});
    EXPECT_EQ(result.status, 0) << result.err;
}

}  // namespace
}  // namespace ledvora

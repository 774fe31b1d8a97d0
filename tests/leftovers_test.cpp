// A run removes the temporary files that earlier runs left beside its target only when they
// are certainly stale: no writer holds the lock it keeps on its file while it writes, whatever
// process id the name carries (a writer in another container, PID namespace or computer has ids
// of its own), and where the folder's file system may not carry locks, only once the file is
// older than any run lasts.
#include "base/process_id.hpp"
#include "base/writer_lock.hpp"
#include "db/working_database.hpp"
#include "print/pdf_book.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace ledvora {
namespace {

using test::TempDir;

// A temporary file as the writer `writer_id` names it while it writes book.pdf.
std::string temporary_of(std::uint64_t writer_id)
{
    return "book.pdf.~" + std::to_string(writer_id) + "-0123456789abcdef.tmp";
}

// An id that no process of this system has.
constexpr std::uint64_t NO_PROCESS = 999999999;

WriterLock locked_file(const std::filesystem::path& file)
{
    std::error_code error;
    std::optional<WriterLock> lock = WriterLock::create(file, error);
    if (!lock) throw std::system_error(error, test::path_text(file));
    return std::move(*lock);
}

TEST(Leftovers, AFileWhoseWriterHoldsItsLockStaysWhateverProcessItsNameNames)
{
    TempDir dir;
    const auto db = dir / "w.sqlite";
    import_iso(test::source_dir() / "examples" / "example.iso", db);
    // A live writer whose id means nothing here, beside a leftover of a run that has gone.
    const auto live = dir / temporary_of(NO_PROCESS);
    const auto left = dir / temporary_of(NO_PROCESS - 1);
    std::optional<WriterLock> writer = locked_file(live);
    {
        std::ofstream(live, std::ios::binary) << "pages so far";
    }
    test::write_file(left, "left");
    test::write_file(dir / (temporary_of(NO_PROCESS - 1) + "-journal"), "left");

    pdf(db, dir / "book.pdf");
    EXPECT_EQ(test::read_file(live), "pages so far");
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_FALSE(std::filesystem::exists(dir / (temporary_of(NO_PROCESS - 1) + "-journal")));

    // Once its writer has gone, the next run removes it.
    writer.reset();
    pdf(db, dir / "book.pdf");
    EXPECT_FALSE(std::filesystem::exists(live));
}

TEST(Leftovers, WhereLocksMayNotReachEveryWriterOnlyAnAgeNoRunReachesTells)
{
    TempDir dir;
    const auto day_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(25);
    const auto young = dir / "young";
    const auto old = dir / "old";
    const auto old_locked = dir / "old-locked";
    test::write_file(young, "");
    test::write_file(old, "");
    std::filesystem::last_write_time(old, day_ago);
    const WriterLock lock = locked_file(old_locked);
    std::filesystem::last_write_time(old_locked, day_ago);

    constexpr auto a_day = std::chrono::hours(24);
    EXPECT_FALSE(remove_if_stale(young, false, a_day));
    EXPECT_FALSE(remove_if_stale(old_locked, false, a_day));
    EXPECT_FALSE(remove_if_stale(old_locked, true, a_day));
    EXPECT_TRUE(remove_if_stale(old, false, a_day));
    EXPECT_TRUE(std::filesystem::exists(young) && std::filesystem::exists(old_locked));
    EXPECT_FALSE(std::filesystem::exists(old));
    // Where locks do tell, the unlocked file goes at any age.
    EXPECT_TRUE(remove_if_stale(young, true, a_day));
    // This test's own folder is on a local disk.
    EXPECT_TRUE(locks_reach_every_writer(dir.path()));
}

// Another run writes the book in a PID namespace of its own, as in another container of the
// same machine: its process id there is one that no process has here. A run writing the same
// target meanwhile leaves its temporary file alone, and both runs succeed.
TEST(Leftovers, AWriterInAnotherPidNamespaceKeepsItsTemporaryFile)
{
    if (const std::string why = test::pid_namespace_unavailable(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    // Big enough that its book is still being laid out and drawn while ours is written.
    test::generate_iso(dir / "big.iso", 60000, 3);
    import_iso(dir / "big.iso", dir / "big.sqlite");
    import_iso(test::source_dir() / "examples" / "example.iso", dir / "small.sqlite");
    // An id below the system's highest that no process has here.
    std::uint64_t highest = 0;
    if (std::ifstream limits("/proc/sys/kernel/pid_max"); !(limits >> highest)) highest = 30000;
    std::uint64_t id = std::min<std::uint64_t>(highest, 30000) - 10;
    while (id > 2000 && (process_is_running(id) || process_is_running(id + 1))) --id;

    test::ProcessResult other;
    std::thread other_run([&] {
        other = test::run_program_in_pid_namespace(test::built_program("ledvora-devtool"),
                                                   {"pdf", "big.sqlite", "book.pdf"}, dir.path(), id);
    });
    // Its temporary file, made when its book begins; the pages are drawn into scratch files of
    // their own first, and joined into it at the end.
    const auto theirs = [&]() -> std::optional<std::filesystem::path> {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = test::path_text(entry.path().filename());
            if (name.starts_with("book.pdf.~" + std::to_string(id) + "-") && name.ends_with(".tmp"))
                return entry.path();
        }
        return std::nullopt;
    };
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::optional<std::filesystem::path> live;
    while (!(live = theirs()) && !std::filesystem::exists(dir / "book.pdf") &&
           std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto ours = test::run_program(test::built_program("ledvora-devtool"), {"pdf", "small.sqlite", "book.pdf"},
                                        dir.path());
    const bool kept = live && std::filesystem::exists(*live);
    other_run.join();
    ASSERT_TRUE(live) << "the other run ended before its book was under way: " << other.err;
    EXPECT_EQ(ours.status, 0) << ours.err;
    EXPECT_TRUE(kept);
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(other.err, "");
    EXPECT_TRUE(test::read_file(dir / "book.pdf").starts_with("%PDF-"));
}

}  // namespace
}  // namespace ledvora

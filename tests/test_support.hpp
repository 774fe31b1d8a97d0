#pragma once
// Shared helpers for the test suites: temporary folders, the real fixtures, the built programs.
#include "base/failure.hpp"
#include "base/failure_text.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora::test {

// A fresh folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const;

private:
    std::filesystem::path path_;
};

void write_file(const std::filesystem::path& path, std::string_view bytes);
// A path as UTF-8 text, as messages name it.
std::string path_text(const std::filesystem::path& path);
std::string read_file(const std::filesystem::path& path);

// The real CDS/ISIS databases, when the folder is there.
std::optional<std::filesystem::path> fixtures_dir();

std::filesystem::path source_dir();
std::filesystem::path bin_dir();

// Makes `link` a symbolic link to `target` (as the link would spell it). Returns why this
// system cannot make one here (Windows allows it only with a privilege or in developer mode),
// or empty once the link is made; any other failure throws.
std::string make_symlink(const std::filesystem::path& target, const std::filesystem::path& link);

// A program of this build by its name as on Linux ("ledvora-devtool"); on Windows the name
// gains ".exe".
std::filesystem::path built_program(std::string_view name);
// The command line program: `ledvora` on Linux; on Windows its console twin `ledvora-cli.exe`
// (`ledvora.exe` there is the window program).
std::filesystem::path command_line_program();

// Writes a generated catalogue of `records` records (from `seed`) as the ISO 2709 file `iso`,
// through the developer tool; fails the test where the tool fails.
void generate_iso(const std::filesystem::path& iso, int records, int seed);

struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};
// Runs a built program with arguments (no shell), capturing both output streams. With a file
// size limit, a write past it fails as on a full disk (EFBIG) instead of ending the program;
// only where file_size_limit_unavailable() is empty.
ProcessResult run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& working_dir = {},
                          std::optional<std::uint64_t> file_size_limit = std::nullopt);
// Why run_program cannot limit the size of the files a program writes here; empty where it can.
std::string_view file_size_limit_unavailable();
// Why RunningProgram cannot interrupt a program here; empty where it can.
std::string_view interrupt_unavailable();

// Runs a built program as run_program does, but in a PID namespace of its own, where its
// process id is `id` (as in another container on the same machine). Only where
// pid_namespace_unavailable() is empty.
ProcessResult run_program_in_pid_namespace(const std::filesystem::path& program,
                                           const std::vector<std::string>& arguments,
                                           const std::filesystem::path& working_dir, std::uint64_t id);
// Why run_program_in_pid_namespace cannot run here (it needs the administrator's rights and
// the unshare tool); empty where it can.
std::string pid_namespace_unavailable();

// Runs a built program as run_program does, but with standard error on a pseudo-terminal, as
// in a console window; `err` is every byte the terminal received (no line-ending translation).
// Only where terminal_unavailable() is empty.
ProcessResult run_program_on_terminal(const std::filesystem::path& program, const std::vector<std::string>& arguments);
// Why run_program_on_terminal cannot run here; empty where it can.
std::string_view terminal_unavailable();

// How a program started with RunningProgram ended.
struct ProgramEnd {
    bool killed = false;  // ended by kill(), not by itself
    int status = -1;      // the exit status when it ended by itself
};

// A built program running beside the test, which does not read its output.
class RunningProgram {
public:
    RunningProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);
    // Kills the program if it still runs.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    // Ends the program at once, as a power cut would, unless it has ended by itself already.
    ProgramEnd kill();
    // Interrupts the program as Ctrl-C would and waits for it to end; `killed` tells that the
    // interrupt ended it. Only where interrupt_unavailable() is empty.
    ProgramEnd interrupt();
    // Asks the program to end as a logout or a shutdown does (SIGTERM) and waits for it to end;
    // `killed` tells that the signal ended it. Only where interrupt_unavailable() is empty.
    ProgramEnd terminate();

private:
    struct Process;
    std::unique_ptr<Process> process_;
};

// The sentence of the Failure that `call` throws, or "(no failure)" when it returns. Any
// other exception passes through and fails the test.
template <typename Call>
std::string failure_message(Call&& call)
{
    try {
        call();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "(no failure)";
}

// The text a user sees for whatever `call` throws (failure_text), or "(no failure)".
template <typename Call>
std::string user_text(Call&& call)
{
    try {
        call();
    } catch (...) {
        return failure_text(std::current_exception());
    }
    return "(no failure)";
}

// True when `text` holds `part`; the test's message shows the text.
inline bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

}  // namespace ledvora::test

// Skips the current test when the shared fixtures are absent, saying so.
#define LEDVORA_REQUIRE_FIXTURES(dir)                                                          \
    const auto dir##_opt = ::ledvora::test::fixtures_dir();                                    \
    if (!dir##_opt) GTEST_SKIP() << "the shared fixtures folder is absent: " LEDVORA_FIXTURES; \
    const std::filesystem::path dir = *dir##_opt

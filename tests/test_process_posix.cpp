// The test support's programs on POSIX systems: fork and exec, a pseudo-terminal, and the
// file size limit that makes a write fail as on a full disk.
#include "test_support.hpp"

#include <stdexcept>

#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ledvora::test {

std::filesystem::path built_program(std::string_view name)
{
    return bin_dir() / name;
}

std::filesystem::path command_line_program()
{
    return built_program("ledvora");
}

// An empty result means the link was made; a failure throws from create_symlink. A relative target
// is stored as given and resolved from the link's folder, not from the current one.
std::string make_symlink(const std::filesystem::path& target, const std::filesystem::path& link)
{
    std::filesystem::create_symlink(target, link);
    return {};
}

// Empty means available: callers get a reason to skip only where the system lacks the feature.
std::string_view file_size_limit_unavailable()
{
    return {};
}

std::string_view interrupt_unavailable()
{
    return {};
}

std::string_view terminal_unavailable()
{
    return {};
}

namespace {

constexpr const char* UNSHARE = "/usr/bin/unshare";

}  // namespace

// The cheap checks come first, each with its own reason. Only a trial run of `true` shows whether
// the kernel really grants a namespace, since even root may be refused one.
std::string pid_namespace_unavailable()
{
    if (::geteuid() != 0) return "a PID namespace of its own needs the administrator's rights";
    if (::access(UNSHARE, X_OK) != 0) return "the unshare tool is not installed";
    if (run_program(UNSHARE, {"--pid", "--fork", "--mount-proc", "true"}).status != 0) {
        return "this system does not make PID namespaces";
    }
    return {};
}

// For id 500 the shell writes 499 to ns_last_pid, and the program it starts next gets 500. If that
// write fails, && keeps the program from running under another id, and the shell's exit status
// passes on the failure.
ProcessResult run_program_in_pid_namespace(const std::filesystem::path& program,
                                           const std::vector<std::string>& arguments,
                                           const std::filesystem::path& working_dir, std::uint64_t id)
{
    // The namespace's own shell is its process 1; the next process it starts takes the id after
    // the last one handed out. The program is not the shell's last command, so that the shell
    // starts it as a process of its own.
    std::vector<std::string> command = {
        "--pid",        "--fork",
        "--mount-proc", "/bin/sh",
        "-c",           "echo " + std::to_string(id - 1) + " > /proc/sys/kernel/ns_last_pid && \"$@\"; exit $?",
        "sh",           program.string()};
    // The "sh" before the program becomes $0, so "$@" is the program followed by these arguments,
    // passed on unchanged without any shell quoting.
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_program(UNSHARE, command, working_dir);
}

namespace {

// End of file and a failed read both end the loop. The second matters for a pseudo-terminal, where
// Linux reports an error rather than end of file once the other side is closed.
std::string drain(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

}  // namespace

namespace {

// The program's arguments for execv, pointing into `copies`.
std::vector<char*> exec_arguments(std::string& name, std::vector<std::string>& copies)
{
    // The pointers hold only while name and copies stay alive and unmodified. execv finds the end
    // of the list by the closing null pointer.
    std::vector<char*> argv;
    argv.push_back(name.data());
    for (auto& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

// Only standard error is the terminal. Standard output goes to a file, so the two stay apart and
// just one stream has to be read while the program runs.
ProcessResult run_program_on_terminal(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    TempDir capture;
    const auto out_path = capture / "out";
    int terminal = -1;
    int device = -1;
    if (::openpty(&terminal, &device, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    // Raw mode keeps the bytes as written; otherwise the terminal would turn "\n" into "\r\n" on
    // the way out.
    termios mode{};
    ::tcgetattr(device, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(device, TCSANOW, &mode);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(out, 1);
        ::dup2(device, 2);
        ::dup2(in, 0);
        ::close(terminal);
        ::close(device);
        std::string name = program.string();
        std::vector<std::string> copies = arguments;
        std::vector<char*> argv = exec_arguments(name, copies);
        ::execv(name.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(device);
    // The parent's copy of the device is closed by now; were it still open, the read below would
    // never come to an end.
    ProcessResult result;
    // Read while the program runs, so that it never waits on a full terminal; the read fails
    // once the program has closed its side.
    result.err = drain(terminal);
    ::close(terminal);
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exit status is passed on as it is, 127 being the child's own answer when execv fails. An
    // end by a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const int out = ::open(out_path.c_str(), O_RDONLY);
    result.out = drain(out);
    ::close(out);
    return result;
}

// Both outputs go to files, so the program cannot block on a full pipe and the parent may wait
// first and read afterwards. The child reports its own setup failures as 125 (size limit), 126
// (working folder) and 127 (execv).
ProcessResult run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& working_dir, std::optional<std::uint64_t> file_size_limit)
{
    TempDir capture;
    const auto out_path = capture / "out";
    const auto err_path = capture / "err";
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::dup2(in, 0);
        // The capture files are opened before this step, so their paths do not depend on the new
        // folder. A relative program path does, as execv comes later.
        if (!working_dir.empty() && ::chdir(working_dir.c_str()) != 0) ::_exit(126);
        // Going over the limit raises SIGXFSZ, which would end the program. Ignored, a setting
        // that execv preserves, it lets the write fail with an error instead. The limit holds for
        // each file, the two capture files included.
        if (file_size_limit) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*file_size_limit, *file_size_limit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
        }
        std::vector<char*> argv;
        std::string name = program.string();
        argv.push_back(name.data());
        std::vector<std::string> copies = arguments;
        for (auto& argument : copies) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(name.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ProcessResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const int out = ::open(out_path.c_str(), O_RDONLY);
    const int err = ::open(err_path.c_str(), O_RDONLY);
    result.out = drain(out);
    result.err = drain(err);
    ::close(out);
    ::close(err);
    return result;
}
// Once ended is true the process is, or is about to be, waited for. Its id may then pass to
// another process, so the destructor must not signal it.
struct RunningProgram::Process {
    pid_t id = -1;
    bool ended = false;
};

// Nothing is redirected: the program shares the test's standard streams. The constructor returns
// without waiting for it.
RunningProgram::RunningProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments)
    : process_(std::make_unique<Process>())
{
    std::string name = program.string();
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv = exec_arguments(name, copies);
    process_->id = ::fork();
    if (process_->id < 0) throw std::runtime_error("fork failed");
    if (process_->id == 0) {
        ::execv(name.c_str(), argv.data());
        ::_exit(127);
    }
}

RunningProgram::~RunningProgram()
{
    if (!process_->ended) kill();
}

// A program that ended earlier stays a zombie until waitpid, so its id is still its own and the
// signal changes nothing. Having exited with 3, it gives {false, 3}; one ended by a signal gives
// {true, -1}.
ProgramEnd RunningProgram::kill()
{
    ::kill(process_->id, SIGKILL);
    int status = 0;
    ::waitpid(process_->id, &status, 0);
    process_->ended = true;
    if (WIFSIGNALED(status)) return {true, -1};
    return {false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

namespace {

// The first field is true only if this very signal ended the program. One that catches SIGINT and
// exits with 130 gives {false, 130}. The wait has no time limit, so a program that ignores the
// signal holds up the caller.
ProgramEnd signal_and_wait(pid_t id, int signal)
{
    ::kill(id, signal);
    int status = 0;
    ::waitpid(id, &status, 0);
    if (WIFSIGNALED(status)) return {WTERMSIG(status) == signal, -1};
    return {false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

ProgramEnd RunningProgram::interrupt()
{
    // Set ahead of the wait, which reaps the process, so that the destructor does not kill and
    // wait a second time.
    process_->ended = true;
    return signal_and_wait(process_->id, SIGINT);
}

ProgramEnd RunningProgram::terminate()
{
    process_->ended = true;
    return signal_and_wait(process_->id, SIGTERM);
}

}  // namespace ledvora::test

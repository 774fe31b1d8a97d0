#include "test_support.hpp"

#include "base/file_io.hpp"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

// Not yet for Windows: the process helpers below are POSIX (fork, exec, setrlimit, a
// pseudo-terminal); their Windows form is written apart. Until it comes, a Windows build's
// tests that start a program fail with the message below.
#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ledvora::test {

TempDir::TempDir()
{
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("ledvora-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::operator/(std::string_view name) const
{
    std::u8string text(name.begin(), name.end());
    return path_ / std::filesystem::path(text);
}

std::string path_text(const std::filesystem::path& path)
{
    return path_to_utf8(path);
}

void write_file(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::optional<std::filesystem::path> fixtures_dir()
{
    const std::filesystem::path dir = LEDVORA_FIXTURES;
    if (std::filesystem::is_directory(dir / "isis")) return dir;
    return std::nullopt;
}

std::filesystem::path source_dir()
{
    return LEDVORA_SOURCE_DIR;
}

std::filesystem::path bin_dir()
{
    return LEDVORA_BIN_DIR;
}

#ifdef _WIN32
ProcessResult run_program_on_terminal(const std::filesystem::path&, const std::vector<std::string>&)
{
    throw std::runtime_error("starting a program from the tests is not built for Windows yet");
}

ProcessResult run_program(const std::filesystem::path&, const std::vector<std::string>&, const std::filesystem::path&,
                          std::optional<std::uint64_t>)
{
    throw std::runtime_error("starting a program from the tests is not built for Windows yet");
}
#else
namespace {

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
    std::vector<char*> argv;
    argv.push_back(name.data());
    for (auto& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

ProcessResult run_program_on_terminal(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    TempDir capture;
    const auto out_path = capture / "out";
    int terminal = -1;
    int device = -1;
    if (::openpty(&terminal, &device, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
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
    ProcessResult result;
    // Read while the program runs, so that it never waits on a full terminal; the read fails
    // once the program has closed its side.
    result.err = drain(terminal);
    ::close(terminal);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const int out = ::open(out_path.c_str(), O_RDONLY);
    result.out = drain(out);
    ::close(out);
    return result;
}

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
        if (!working_dir.empty() && ::chdir(working_dir.c_str()) != 0) ::_exit(126);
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
#endif

}  // namespace ledvora::test

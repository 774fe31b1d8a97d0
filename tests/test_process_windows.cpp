// The test support's programs on Windows: CreateProcessW with the arguments quoted as
// CommandLineToArgvW reads them back, and the output streams redirected to files.
#include "test_support.hpp"

#include "test_console_windows.hpp"

#include <windows.h>

#include <stdexcept>

namespace ledvora::test {

std::filesystem::path built_program(std::string_view name)
{
    return bin_dir() / (std::string(name) + ".exe");
}

std::filesystem::path command_line_program()
{
    return built_program("ledvora-cli");
}

std::string make_symlink(const std::filesystem::path& target, const std::filesystem::path& link)
{
    // Through the system itself: the C++ library of MinGW makes no symbolic links on Windows.
    std::error_code ignored;
    const DWORD kind =
        std::filesystem::is_directory(link.parent_path() / target, ignored) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(), kind | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) == 0) {
        const DWORD error = GetLastError();
        if (error == ERROR_PRIVILEGE_NOT_HELD) {
            return "this user may not make symbolic links (Windows needs the privilege or developer mode)";
        }
        throw std::runtime_error("cannot make the symbolic link " + path_text(link) + " (error " +
                                 std::to_string(error) + ")");
    }
    const DWORD attributes = GetFileAttributesW(link.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        // Wine (before its reparse points) reports success and makes nothing.
        std::filesystem::remove(link, ignored);
        return "this system reports symbolic links made but makes none (as Wine does)";
    }
    return {};
}

std::string_view interrupt_unavailable()
{
    return "a console's Ctrl-C reaches a whole process group, the tests' own runner with it";
}

std::string_view file_size_limit_unavailable()
{
    return "Windows has no limit on the size of the files one process writes (nothing like "
           "RLIMIT_FSIZE), so a full disk cannot be made for one program";
}

std::string pid_namespace_unavailable()
{
    return "Windows has no PID namespaces";
}

ProcessResult run_program_in_pid_namespace(const std::filesystem::path&, const std::vector<std::string>&,
                                           const std::filesystem::path&, std::uint64_t)
{
    throw std::runtime_error("Windows has no PID namespaces");
}

std::string_view terminal_unavailable()
{
    return "Windows has no pseudo-terminal: a console keeps the screen, not the bytes written to it "
           "(the console tests read the screen)";
}

namespace {

std::wstring utf16(std::string_view utf8)
{
    if (utf8.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                         nullptr, 0);
    if (size <= 0) throw std::runtime_error("an argument is not UTF-8");
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// One argument as CommandLineToArgvW reads it back: quoted when it is empty or holds a space,
// a tab or a quote; inside quotes a quote is escaped, and so are the backslashes before a quote
// or before the closing quote (and only those).
std::wstring quoted_argument(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

std::wstring command_line(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    std::wstring line = quoted_argument(program.wstring());
    for (const std::string& argument : arguments) line += L" " + quoted_argument(utf16(argument));
    return line;
}

// A handle the child inherits, closed with the object.
class InheritedHandle {
public:
    InheritedHandle(const wchar_t* name, DWORD access, DWORD disposition)
    {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        handle_ = CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a standard handle for a program");
    }
    ~InheritedHandle() { CloseHandle(handle_); }
    InheritedHandle(const InheritedHandle&) = delete;
    InheritedHandle& operator=(const InheritedHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Starts a program with the given standard handles; the caller closes both handles of the
// result.
PROCESS_INFORMATION start(const std::filesystem::path& program, const std::vector<std::string>& arguments, HANDLE in,
                          HANDLE out, HANDLE err, const std::filesystem::path& working_dir = {})
{
    const std::filesystem::path absolute = std::filesystem::absolute(program).make_preferred();
    std::wstring line = command_line(absolute, arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    const std::wstring folder = working_dir.empty() ? std::wstring() : std::filesystem::absolute(working_dir).wstring();
    PROCESS_INFORMATION process{};
    if (CreateProcessW(absolute.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &process) == 0) {
        throw std::runtime_error("cannot start " + path_text(program) + " (error " + std::to_string(GetLastError()) +
                                 ")");
    }
    return process;
}

// Waits for a started program and returns its exit status, closing its handles.
int wait_for(const PROCESS_INFORMATION& process)
{
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

}  // namespace

ProcessResult run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& working_dir, std::optional<std::uint64_t> file_size_limit)
{
    if (file_size_limit) throw std::logic_error(std::string(file_size_limit_unavailable()));
    TempDir capture;
    const auto out_path = capture / "out";
    const auto err_path = capture / "err";
    ProcessResult result;
    {
        const InheritedHandle in(L"NUL", GENERIC_READ, OPEN_EXISTING);
        const InheritedHandle out(out_path.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
        const InheritedHandle err(err_path.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
        result.status = wait_for(start(program, arguments, in.get(), out.get(), err.get(), working_dir));
    }
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
}

ProcessResult run_program_on_terminal(const std::filesystem::path&, const std::vector<std::string>&)
{
    throw std::logic_error(std::string(terminal_unavailable()));
}

int run_program_on_console(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const ConsoleScreen& screen)
{
    const InheritedHandle in(L"NUL", GENERIC_READ, OPEN_EXISTING);
    return wait_for(start(program, arguments, in.get(), screen.handle(), screen.handle()));
}

struct RunningProgram::Process {
    PROCESS_INFORMATION info{};
    bool ended = false;
};

RunningProgram::RunningProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments)
    : process_(std::make_unique<Process>())
{
    const InheritedHandle nothing(L"NUL", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    process_->info = start(program, arguments, nothing.get(), nothing.get(), nothing.get());
}

RunningProgram::~RunningProgram()
{
    if (!process_->ended) kill();
}

ProgramEnd RunningProgram::kill()
{
    // TerminateProcess may succeed on a program that has already ended (Wine lets it), so
    // whether it was the kill that ended the program is told by the exit status it leaves,
    // one no program of this build returns.
    constexpr UINT KILLED = 0xDEAD;
    if (WaitForSingleObject(process_->info.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_->info.hProcess, KILLED);
    }
    const int status = wait_for(process_->info);
    process_->ended = true;
    return status == static_cast<int>(KILLED) ? ProgramEnd{true, -1} : ProgramEnd{false, status};
}

ProgramEnd RunningProgram::interrupt()
{
    throw std::logic_error(std::string(interrupt_unavailable()));
}

ProgramEnd RunningProgram::terminate()
{
    throw std::logic_error(std::string(interrupt_unavailable()));
}

}  // namespace ledvora::test

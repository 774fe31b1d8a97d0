#pragma once
// Files that are not regular files, for the tests of targets and sources of every kind: named
// pipes with a reader or a writer, sockets and device nodes. Each maker returns why this system
// cannot make one here (Windows keeps no pipes or sockets in folders), or empty once made.
#include <filesystem>
#include <memory>
#include <string>

namespace ledvora::test {

std::string make_fifo(const std::filesystem::path& path);
// A socket bound at `path`; its file stays after the socket is closed.
std::string make_socket(const std::filesystem::path& path);
// A character device node for the null device (as /dev/null): needs the right to make one, on
// a file system that lets devices be opened.
std::string make_null_device(const std::filesystem::path& path);

// Reads everything written into the named pipe at `path`, on a thread of its own, from before
// any writer opens it until the writer closes it.
class FifoReader {
public:
    explicit FifoReader(const std::filesystem::path& path);
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    // What was read, once the writer has closed the pipe or, when no writer ever came, at once
    // (the writer has ended by then).
    std::string finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Lets a program that waits in opening the named pipe at `path` for reading go on after a few
// seconds, by opening it for writing and closing it again: the program then reads an empty
// file instead of waiting for ever. A program that refuses the pipe at once never waits.
class FifoUnblocker {
public:
    explicit FifoUnblocker(const std::filesystem::path& path);
    ~FifoUnblocker();
    FifoUnblocker(const FifoUnblocker&) = delete;
    FifoUnblocker& operator=(const FifoUnblocker&) = delete;
    // Stops it; true when some program had to be let go.
    bool stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace ledvora::test

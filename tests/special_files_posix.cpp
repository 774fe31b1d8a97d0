/*
 * Makes named pipes, sockets and device nodes through POSIX calls and runs helper threads at the
 * other end of a pipe. The makers return an empty string on success and the system's reason
 * otherwise. FifoReader and FifoUnblocker each start a thread in the constructor that works on a
 * State held by the object; finish and stop tell it to end and join it, the destructors call them
 * too, and results are read only after the join.
 */
#include "special_files.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace ledvora::test {

std::string make_fifo(const std::filesystem::path& path)
{
    if (::mkfifo(path.c_str(), 0600) != 0) return std::string("mkfifo failed: ") + std::strerror(errno);
    return {};
}

std::string make_socket(const std::filesystem::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero as well, so a length equal to the array's is
    // already too long.
    if (path.native().size() >= sizeof address.sun_path) return "the folder's path is too long for a socket";
    std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return std::string("socket failed: ") + std::strerror(errno);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Kept before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (!bound) return std::string("bind failed: ") + std::strerror(error);
    return {};
}

std::string make_null_device(const std::filesystem::path& path)
{
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        return std::string("no device node may be made here: ") + std::strerror(errno);
    }
    // Making the node does not prove it usable: a file system mounted without device support
    // refuses the open, and then the node is removed again.
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) {
        const int error = errno;
        ::unlink(path.c_str());
        return std::string("the folder's file system does not open devices: ") + std::strerror(error);
    }
    ::close(fd);
    return {};
}

// `bytes` has no lock: the thread alone writes it, and finish reads it after joining.
struct FifoReader::State {
    std::string bytes;
    std::atomic<bool> stop{false};
    std::thread thread;
};

FifoReader::FifoReader(const std::filesystem::path& path) : state_(std::make_unique<State>())
{
    // Opened without waiting for a writer; a read finds nothing (0) until one comes, and again
    // once it has gone.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    // The bare pointer stays valid because the destructor joins the thread before State goes. If
    // the open failed, the thread ends at once and nothing is read.
    state_->thread = std::thread([fd, state = state_.get()] {
        if (fd < 0) return;
        // Bounds the thread's life, and so the wait in finish, should a writer keep the pipe open.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        bool read_some = false;
        while (std::chrono::steady_clock::now() < give_up) {
            pollfd wait{fd, POLLIN, 0};
            ::poll(&wait, 1, 20);
            char buffer[1 << 16];
            // Gives 0 when no writer has the pipe open and -1 when one has it open but nothing is
            // there. `stop` is looked at only on 0, so finish does not cut off a writer that is
            // still connected.
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                state->bytes.append(buffer, static_cast<std::size_t>(got));
                read_some = true;
            } else if (got == 0 && (read_some || state->stop)) {
                break;
            } else if (got == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        ::close(fd);
    });
}

// May be called again: the thread is then already joined and the same bytes are returned.
std::string FifoReader::finish()
{
    state_->stop = true;
    if (state_->thread.joinable()) state_->thread.join();
    return state_->bytes;
}

FifoReader::~FifoReader()
{
    // A std::thread destroyed while still joinable would end the program.
    finish();
}

// `mutex` guards both flags; the thread holds it except while it waits on `stopped`.
struct FifoUnblocker::State {
    std::mutex mutex;
    std::condition_variable stopped;
    bool stop = false;
    bool let_go = false;
    std::thread thread;
};

FifoUnblocker::FifoUnblocker(const std::filesystem::path& path) : state_(std::make_unique<State>())
{
    state_->thread = std::thread([path, state = state_.get()] {
        std::unique_lock lock(state->mutex);
        // Returns true as soon as stop is set, so a program that does not hang costs no five
        // seconds.
        if (state->stopped.wait_for(lock, std::chrono::seconds(5), [&] { return state->stop; })) return;
        while (!state->stop) {
            // Opens only where a reader has the pipe open, that is, waits in opening it.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                state->let_go = true;
            }
            // Tries again every 100 ms, as the program may open the pipe later or more than once.
            state->stopped.wait_for(lock, std::chrono::milliseconds(100), [&] { return state->stop; });
        }
    });
}

bool FifoUnblocker::stop()
{
    {
        // The lock ends with this block: the thread needs the mutex to come out of its wait, so
        // joining while holding it would hang.
        const std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->stopped.notify_all();
    if (state_->thread.joinable()) state_->thread.join();
    return state_->let_go;
}

FifoUnblocker::~FifoUnblocker()
{
    stop();
}

}  // namespace ledvora::test

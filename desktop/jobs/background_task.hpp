#pragma once
// One computation on a thread of its own, handing its one result to the main thread through a
// one-slot channel that the main thread tests without waiting.
#include "desktop/jobs/freed_memory.hpp"

#include <any>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace ledvora {

// (ok, value): ok means the work returned `value`; otherwise `failure` holds what it raised.
struct JobResult {
    bool ok = false;
    std::any value;
    std::exception_ptr failure;
};

// Capacity one, one writer, one reader. The writer fills the slot once and publishes it with the
// flag; the reader only looks at the flag, so neither side ever blocks.
class ResultSlot {
public:
    void put(JobResult result);
    std::optional<JobResult> take();

private:
    std::atomic<bool> full_{false};
    std::optional<JobResult> value_;
};

// Counts the job threads still running, so that the program can end without waiting for them.
using ThreadCount = std::shared_ptr<std::atomic<int>>;

class BackgroundTask {
public:
    // Starts the thread at once. The thread is detached: nothing waits for it.
    explicit BackgroundTask(std::function<std::any()> work, const ThreadCount& running = {});
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // The result, or nothing while the work runs. Taking the result empties the slot.
    std::optional<JobResult> poll();

private:
    std::shared_ptr<ResultSlot> results_;
};

// Frees a large value on a thread of its own, so that the main thread does not stall on it, and
// returns the freed memory to the system; the thread is counted in `running` while it lives.
template <typename Value>
void release_in_background(Value value, const ThreadCount& running)
{
    if (running) running->fetch_add(1);
    try {
        std::thread([value = std::move(value), running]() mutable {
            {
                Value gone = std::move(value);
            }
            return_freed_memory();
            if (running) running->fetch_sub(1);
        }).detach();
    } catch (...) {
        // No thread: the value is freed here instead.
        if (running) running->fetch_sub(1);
    }
}

}  // namespace ledvora

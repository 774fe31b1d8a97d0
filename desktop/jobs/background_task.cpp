/*
 * Runs the work on a detached thread and passes its outcome, value or exception, through a slot
 * shared by both sides. The thread co-owns that slot, so the BackgroundTask may be destroyed
 * first.
 */
#include "desktop/jobs/background_task.hpp"

#include <thread>

namespace ledvora {

void ResultSlot::put(JobResult result)
{
    value_ = std::move(result);
    // Set after the value: release here pairs with acquire in take, so a reader that sees the flag
    // sees the whole result.
    full_.store(true, std::memory_order_release);
}

std::optional<JobResult> ResultSlot::take()
{
    if (!full_.load(std::memory_order_acquire)) return std::nullopt;
    std::optional<JobResult> taken = std::move(value_);
    value_.reset();
    full_.store(false, std::memory_order_release);
    return taken;
}

namespace {

// The thread's whole life: run the work, put its one result. It holds only what was handed to
// it, never window state.
void execute(const std::function<std::any()>& work, ResultSlot& results)
{
    JobResult result;
    try {
        result.value = work();
        result.ok = true;
    } catch (...) {
        // An exception leaving a thread's function would end the program.
        result.ok = false;
        result.failure = std::current_exception();
    }
    results.put(std::move(result));
}

}  // namespace

BackgroundTask::BackgroundTask(std::function<std::any()> work, const ThreadCount& running)
    : results_(std::make_shared<ResultSlot>())
{
    // Counted before the thread starts, so no starting thread is missed; undone below if it cannot
    // start.
    if (running) running->fetch_add(1);
    try {
        std::thread([work = std::move(work), results = results_, running] {
            execute(work, *results);
            if (running) running->fetch_sub(1);
        }).detach();
    } catch (...) {
        if (running) running->fetch_sub(1);
        throw;
    }
}

std::optional<JobResult> BackgroundTask::poll()
{
    return results_->take();
}

}  // namespace ledvora

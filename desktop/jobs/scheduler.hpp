#pragma once
// Callbacks later on the main thread's event loop. The job runner and the window schedule
// through this seam, so that their timing logic can be driven step by step in tests.
#include <cstdint>
#include <functional>

class QObject;

namespace ledvora {

using TimerId = std::uint64_t;

struct Scheduler {
    // Calls the function once, `milliseconds` later; returns a handle for cancel.
    std::function<TimerId(int milliseconds, std::function<void()>)> schedule;
    // Cancels a pending call; a call that already ran or was cancelled is ignored.
    std::function<void(TimerId)> cancel;
};

// Timers of the event loop, owned by `context`: they die with it, so nothing scheduled runs
// after the window is gone.
Scheduler event_loop_scheduler(QObject* context);

}  // namespace ledvora

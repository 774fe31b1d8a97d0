/*
 * Gives the desktop tests time and dialogs they control. The scheduler puts calls into one pending
 * list, and advance takes them out and runs them on the caller's thread, while the scripted
 * dialogs record their options and then fail or answer. The returned functions keep a pointer to
 * their clock or dialog, which must therefore outlive them and stay where it is.
 */
#include "desktop_test_support.hpp"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace ledvora::test {

Scheduler ManualClock::scheduler()
{
    Scheduler scheduler;
    scheduler.schedule = [this](int milliseconds, std::function<void()> call) {
        const TimerId id = next_++;
        pending_.push_back({id, now_ + milliseconds, milliseconds, std::move(call)});
        return id;
    };
    scheduler.cancel = [this](TimerId id) {
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; }),
                       pending_.end());
    };
    return scheduler;
}

void ManualClock::advance(long milliseconds)
{
    const long until = now_ + milliseconds;
    for (;;) {
        auto next = std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.id < b.id;
        });
        if (next == pending_.end() || next->due > until) break;
        now_ = next->due;
        // Taken out of the list before it runs, because the call may schedule or cancel others and
        // so move the elements that next points into.
        std::function<void()> call = std::move(next->call);
        pending_.erase(next);
        call();
    }
    now_ = until;
}

std::vector<long> ManualClock::pending_delays() const
{
    std::vector<long> delays;
    for (const Pending& p : pending_) delays.push_back(p.delay);
    return delays;
}

NativeDialog ScriptedDialog::dialog()
{
    return [this](const NativeDialogOptions& options) {
        calls.push_back(options);
        if (fails) throw std::runtime_error("the dialog failed");
        if (answers.empty()) return std::string();
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    };
}

NativeDialogs ScriptedDialogs::dialogs()
{
    return {open_file.dialog(), save_file.dialog(), information.dialog(), error.dialog(), question.dialog()};
}

void wait_for_job_threads(const JobRunner& runner)
{
    while (runner.running_threads->load() > 0) std::this_thread::yield();
}

void run_job_to_end(JobRunner& runner, ManualClock& clock, int limit)
{
    // Time moves only once the work has ended, so the number of polls does not depend on the
    // machine's speed.
    for (int step = 0; runner.busy && step < limit; ++step) {
        wait_for_job_threads(runner);
        clock.advance(POLL_MILLISECONDS);
    }
}

}  // namespace ledvora::test

#pragma once
// Helpers for the desktop tests: a clock the tests move by hand instead of the event loop's
// timers, native dialogs that answer from a script, and waiting for a job's thread.
#include "desktop/placement/dialog_placement.hpp"
#include "desktop/jobs/job_runner.hpp"
#include "desktop/jobs/scheduler.hpp"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace ledvora::test {

// Scheduled calls run only when the test advances the clock, in the order they fall due.
class ManualClock {
public:
    Scheduler scheduler();
    // Moves the clock on by `milliseconds`, running every call that falls due on the way,
    // including calls that those calls schedule.
    void advance(long milliseconds);
    long now() const { return now_; }
    // The delays of the calls still pending, in the order they were scheduled.
    std::vector<long> pending_delays() const;

private:
    struct Pending {
        TimerId id;
        long due;
        long delay;
        std::function<void()> call;
    };
    long now_ = 0;
    TimerId next_ = 1;
    std::vector<Pending> pending_;
};

// One native dialog answering from a script: each call takes the next answer ("" is a cancel)
// and is recorded.
struct ScriptedDialog {
    std::deque<std::string> answers;
    std::vector<NativeDialogOptions> calls;
    bool fails = false;
    NativeDialog dialog();
};

struct ScriptedDialogs {
    ScriptedDialog open_file;
    ScriptedDialog save_file;
    ScriptedDialog information;
    ScriptedDialog error;
    ScriptedDialog question;
    NativeDialogs dialogs();
};

// Waits until no job thread of the runner is left running (the work has put its result).
void wait_for_job_threads(const JobRunner& runner);

// Advances the clock until the runner is idle again, in poll-sized steps; the job's thread is
// waited for first. Gives up after `limit` steps.
void run_job_to_end(JobRunner& runner, ManualClock& clock, int limit = 100000);

}  // namespace ledvora::test

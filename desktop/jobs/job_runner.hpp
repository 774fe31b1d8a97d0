#pragma once
// The single background job of the window: busy state, status animation, result polling, and
// the one place where failures of toolbar actions and jobs reach the user. Plain code: the
// window is reached only through JobView, time only through the Scheduler.
#include "base/failure_text.hpp"
#include "desktop/jobs/background_task.hpp"
#include "desktop/jobs/job_progress.hpp"
#include "desktop/jobs/scheduler.hpp"

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace ledvora {

inline constexpr int POLL_MILLISECONDS = 50;
inline constexpr int ANIMATION_MILLISECONDS = 400;
inline constexpr const char* FAILURE_STATUS = "Грешка при обради података.";
inline constexpr const char* CANCELLED_STATUS = "Отказано.";
// A job heeds a stop at its next progress report, many times a second. One that has not ended
// this long after the stop was asked (a read from a network share that hangs) is let go: the
// window is free again, and the job's thread, which can no longer change anything the librarian
// sees, ends on its own and removes what it was writing.
inline constexpr int ABANDON_MILLISECONDS = 1500;

// What the runner changes in the window.
struct JobView {
    std::function<void(bool busy)> show_busy;  // wait cursor and disabled buttons, or neither
    std::function<void(const std::string& text)> show_status;
    std::function<void(const std::string& text)> show_error;  // the error box "Грешка"; returns when closed
    // How far the job has come, every poll while it works; may be left empty.
    std::function<void(const ProgressSnapshot& progress)> show_progress;
};

struct JobRunner {
    JobView view;
    Scheduler scheduler;
    bool busy = false;
    std::optional<TimerId> animation;
    int dots = 3;
    std::string status;
    ThreadCount running_threads = std::make_shared<std::atomic<int>>(0);
    // The running job's progress and stop wish, when it reports them.
    std::shared_ptr<JobProgress> progress;
    // The running job; a poll of any other job (one let go) ends without a word.
    std::shared_ptr<BackgroundTask> task;
    // The error box's text for a failure: its sentence, and the window adds what to do next.
    std::function<std::string(std::exception_ptr failure)> describe = failure_text;
};

// Starts `work` on a thread of its own unless a job is running; `success` later gets its value
// on the main thread and ends the busy state with finish, at once or after steps of its own.
// `progress`, when given, is what the work reports into: it is shown every poll, and a failure
// of the work after a stop was asked ends the job quietly with CANCELLED_STATUS.
void start_job(JobRunner& runner, std::function<std::any()> work, std::function<void(std::any)> success,
               std::shared_ptr<JobProgress> progress = {});
// Goes on with the running job, from its `success`, with a step already running on a thread of
// its own: `task` is polled as the job's work was, and `success` gets its value.
void continue_job(JobRunner& runner, std::shared_ptr<BackgroundTask> task, std::function<void(std::any)> success);
// Asks the running job to stop; it stops at its next progress report, if it still can, or is let
// go after ABANDON_MILLISECONDS.
void ask_to_stop(JobRunner& runner);
void finish(JobRunner& runner, const std::string& message);
// Shows `message` as the status while no job runs, as a flow that ends without one says it ended.
void set_status(JobRunner& runner, const std::string& message);
void fail(JobRunner& runner, std::exception_ptr failure);
// Runs a toolbar action unless a job is running, and reports its failure.
void run(JobRunner& runner, const std::function<void()>& action);
void animate(JobRunner& runner);

// start_job with the value's type kept: `success` receives what `work` returned. With Value
// void, `work` returns nothing and `success` takes nothing.
template <typename Value, typename Work, typename Success>
void start_typed_job(JobRunner& runner, Work work, Success success, std::shared_ptr<JobProgress> progress = {})
{
    if constexpr (std::is_void_v<Value>) {
        start_job(
            runner,
            [work = std::move(work)]() -> std::any {
                work();
                return {};
            },
            [success = std::move(success)](const std::any&) { success(); }, std::move(progress));
    } else {
        start_job(
            runner, [work = std::move(work)]() -> std::any { return std::any(Value(work())); },
            [success = std::move(success)](std::any value) { success(std::any_cast<Value&&>(std::move(value))); },
            std::move(progress));
    }
}

}  // namespace ledvora

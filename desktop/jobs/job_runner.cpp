/*
 * Runs one job at a time: the work goes to a background task, and a chain of scheduled polls picks
 * up its result and hands it to `success`. `busy` refuses a second start and stays set through
 * `success`, which therefore has to end in finish or fail, or hand a further task to continue_job.
 * The identity of `task` tells a poll or a stop timer whether its job is still the current one.
 */
#include "desktop/jobs/job_runner.hpp"

#include <memory>

namespace ledvora {

namespace {

void poll_step(JobRunner& runner, const std::shared_ptr<BackgroundTask>& task,
               const std::function<void(std::any)>& success)
{
    if (runner.task != task) return;  // let go after a stop it did not heed: its result goes nowhere
    std::optional<JobResult> result = task->poll();
    if (!result) {
        if (runner.progress && runner.view.show_progress) runner.view.show_progress(snapshot(*runner.progress));
        runner.scheduler.schedule(POLL_MILLISECONDS, [&runner, task, success] { poll_step(runner, task, success); });
        return;
    }
    // Cleared before `success` runs, because that may call continue_job and set the next task
    // here.
    runner.task.reset();
    if (!result->ok) {
        if (runner.progress && runner.progress->stop_asked) {
            // The work ended because the librarian stopped it: not a failure to report.
            finish(runner, CANCELLED_STATUS);
            return;
        }
        fail(runner, result->failure);
        return;
    }
    try {
        success(std::move(result->value));
    } catch (...) {
        // A throw from `success` ends the job too, so the window does not stay busy.
        fail(runner, std::current_exception());
    }
}

}  // namespace

void start_job(JobRunner& runner, std::function<std::any()> work, std::function<void(std::any)> success,
               std::shared_ptr<JobProgress> progress)
{
    if (runner.busy) return;
    runner.busy = true;
    runner.progress = std::move(progress);
    runner.dots = 3;
    runner.view.show_busy(true);
    animate(runner);
    continue_job(runner, std::make_shared<BackgroundTask>(std::move(work), runner.running_threads), std::move(success));
}

void continue_job(JobRunner& runner, std::shared_ptr<BackgroundTask> task, std::function<void(std::any)> success)
{
    // The runner and the scheduled poll each hold the same pointer; poll_step goes on only while
    // the two match.
    runner.task = task;
    runner.scheduler.schedule(POLL_MILLISECONDS, [&runner, task = std::move(task), success = std::move(success)] {
        poll_step(runner, task, success);
    });
}

void ask_to_stop(JobRunner& runner)
{
    if (!runner.busy || !runner.progress || !ask_stop(*runner.progress)) return;
    if (runner.view.show_progress) runner.view.show_progress(snapshot(*runner.progress));
    runner.scheduler.schedule(ABANDON_MILLISECONDS, [&runner, task = runner.task] {
        // This timer fires even when the job ended in time. Holding the old task keeps its address
        // from being reused, so a newer job can never be mistaken for it.
        if (!runner.busy || runner.task != task || !task) return;
        runner.task.reset();
        finish(runner, CANCELLED_STATUS);
    });
}

void finish(JobRunner& runner, const std::string& message)
{
    runner.busy = false;
    runner.progress.reset();
    if (runner.animation) {
        // A tick left pending could fire after the next job has begun, find `busy` set, and run as
        // a second animation beside that job's own.
        runner.scheduler.cancel(*runner.animation);
        runner.animation.reset();
    }
    runner.view.show_busy(false);
    runner.status = message;
    runner.view.show_status(message);
}

void set_status(JobRunner& runner, const std::string& message)
{
    runner.status = message;
    runner.view.show_status(message);
}

void fail(JobRunner& runner, std::exception_ptr failure)
{
    // The busy state ends first, since show_error returns only once its box is closed.
    finish(runner, FAILURE_STATUS);
    runner.view.show_error(runner.describe(failure));
}

void run(JobRunner& runner, const std::function<void()>& action)
{
    if (runner.busy) return;
    try {
        action();
    } catch (...) {
        fail(runner, std::current_exception());
    }
}

void animate(JobRunner& runner)
{
    if (!runner.busy) return;
    runner.status = "Радим " + std::string(static_cast<std::size_t>(runner.dots), '.');
    runner.view.show_status(runner.status);
    // From 3 the count goes to 3 % 3 + 1 = 1, then 2, then 3 again.
    runner.dots = runner.dots % 3 + 1;
    runner.animation = runner.scheduler.schedule(ANIMATION_MILLISECONDS, [&runner] { animate(runner); });
}

}  // namespace ledvora

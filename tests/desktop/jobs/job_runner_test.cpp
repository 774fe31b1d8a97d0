/*
 * Checks how a job runner takes work from its own thread back to the thread that moves the clock.
 * Work is started at once, a poll on the manual clock picks up its result or exception, and the
 * completion then ends the job with a status. The recorded view keeps what the window would have
 * been told, and a gate holds work open so that a test can look at the runner in the middle of a
 * job.
 */
#include "desktop/jobs/job_runner.hpp"
#include "desktop_test_support.hpp"
#include "base/failure.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

namespace ledvora {
namespace {

// The window as the runner sees it: what it was told, in order.
struct RecordedView {
    std::vector<bool> busy_changes;
    std::vector<std::string> statuses;
    std::vector<std::string> errors;
    JobView view()
    {
        // The callbacks hold this, so the object must not be copied or moved once view() has been
        // called.
        return {[this](bool busy) { busy_changes.push_back(busy); },
                [this](const std::string& text) { statuses.push_back(text); },
                [this](const std::string& text) { errors.push_back(text); },
                {}};
    }
};

struct Runner {
    RecordedView recorded;
    test::ManualClock clock;
    // Declared last and so destroyed first, while the clock and the recorded view that its
    // callbacks point to still exist.
    JobRunner jobs;
    Runner()
    {
        jobs.view = recorded.view();
        jobs.scheduler = clock.scheduler();
    }
};

// Work that runs until the test lets it go.
struct Gate {
    std::promise<void> open;
    // Shared so that each work function can hold its own copy, as std::function needs a copyable
    // callable. It is initialised from open, which must stay declared above it.
    std::shared_future<void> opened = open.get_future().share();
    std::function<std::any()> work(std::any value)
    {
        // Captures copies and not the gate itself, so work still waiting does not depend on the
        // gate's lifetime; a promise destroyed unset also ends the wait.
        return [f = opened, value] {
            f.wait();
            return value;
        };
    }
};

TEST(JobRunner, BusyStateAndAnimationFramesThreeOneTwoThree)
{
    Runner r;
    Gate gate;
    start_job(r.jobs, gate.work(std::any(1)), [&](std::any) { finish(r.jobs, "готово"); });
    EXPECT_TRUE(r.jobs.busy);
    EXPECT_EQ(r.recorded.busy_changes, std::vector<bool>{true});
    EXPECT_EQ(r.recorded.statuses.back(), "Радим ...");
    const std::pair<long, std::string> frames[] = {
        {399, "Радим ..."}, {1, "Радим ."}, {400, "Радим .."}, {400, "Радим ..."}, {400, "Радим ."}};
    // The steps add up: at 399 ms the first frame still stands, at 400 it is one dot, at 800 two,
    // at 1200 three and at 1600 one again. Real time plays no part, as the work stays held by the
    // gate.
    for (const auto& [step, status] : frames) {
        r.clock.advance(step);
        EXPECT_EQ(r.jobs.status, status) << r.clock.now();
        EXPECT_EQ(r.recorded.statuses.back(), status) << r.clock.now();
    }
    gate.open.set_value();
    test::run_job_to_end(r.jobs, r.clock);
    EXPECT_FALSE(r.jobs.busy);
    EXPECT_EQ(r.recorded.busy_changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(r.recorded.statuses.back(), "готово");
    EXPECT_FALSE(r.jobs.animation.has_value());
    EXPECT_TRUE(r.clock.pending_delays().empty()) << "no animation or poll left after finish";
    EXPECT_TRUE(r.recorded.errors.empty());
}

TEST(JobRunner, TheResultIsTakenByThePollAndHandedToTheCompletion)
{
    Runner r;
    std::vector<std::string> received;
    start_typed_job<std::string>(
        r.jobs, [] { return std::string("вредност"); },
        [&](std::string value) {
            received.push_back(value);
            finish(r.jobs, "крај");
        });
    test::wait_for_job_threads(r.jobs);
    // The work has ended by now, so only the clock holds the result back: one millisecond short of
    // the poll nothing may arrive, and the next one brings it.
    r.clock.advance(POLL_MILLISECONDS - 1);
    EXPECT_TRUE(received.empty()) << "nothing before the first poll";
    r.clock.advance(1);
    EXPECT_EQ(received, std::vector<std::string>{"вредност"});
    EXPECT_FALSE(r.jobs.busy);
    EXPECT_EQ(r.jobs.status, "крај");

    // A job that returns nothing: its completion runs once, after the work, at the poll.
    std::atomic<bool> worked = false;
    int completions = 0;
    start_typed_job<void>(
        r.jobs, [&] { worked = true; },
        [&] {
            EXPECT_TRUE(worked);
            ++completions;
            finish(r.jobs, "празно");
        });
    test::wait_for_job_threads(r.jobs);
    EXPECT_EQ(completions, 0) << "nothing before the first poll";
    r.clock.advance(POLL_MILLISECONDS);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(r.jobs.busy);
    EXPECT_EQ(r.jobs.status, "празно");
}

TEST(JobRunner, PollsEveryFiftyMillisecondsUntilTheWorkEnds)
{
    Runner r;
    Gate gate;
    bool completed = false;
    start_job(r.jobs, gate.work(std::any()), [&](std::any) {
        completed = true;
        finish(r.jobs, "крај");
    });
    for (int poll = 0; poll < 5; ++poll) {
        const std::vector<long> delays = r.clock.pending_delays();
        // The animation's own delay is in the list too, so only poll delays are counted. Exactly
        // one in each round shows that a poll schedules its successor and that polls do not pile
        // up.
        EXPECT_EQ(std::count(delays.begin(), delays.end(), POLL_MILLISECONDS), 1);
        r.clock.advance(POLL_MILLISECONDS);
    }
    EXPECT_FALSE(completed);
    gate.open.set_value();
    test::run_job_to_end(r.jobs, r.clock);
    EXPECT_TRUE(completed);
}

TEST(JobRunner, ASecondJobWhileBusyNeverRunsAndChangesNothing)
{
    Runner r;
    Gate gate;
    start_job(r.jobs, gate.work(std::any()), [&](std::any) { finish(r.jobs, "прва"); });
    r.clock.advance(400);
    // Taken after one animation frame, so that a second start that reset the dots or the busy
    // state would show up as a difference.
    const auto busy_before = r.recorded.busy_changes;
    const auto statuses_before = r.recorded.statuses;
    std::atomic<bool> second_ran{false};
    bool second_completed = false;
    start_job(
        r.jobs,
        [&] {
            second_ran = true;
            return std::any();
        },
        [&](std::any) { second_completed = true; });
    bool action_ran = false;
    run(r.jobs, [&] { action_ran = true; });
    EXPECT_EQ(r.recorded.busy_changes, busy_before);
    EXPECT_EQ(r.recorded.statuses, statuses_before);
    EXPECT_FALSE(action_ran) << "a toolbar action while busy is ignored";
    gate.open.set_value();
    test::run_job_to_end(r.jobs, r.clock);
    EXPECT_FALSE(second_ran);
    EXPECT_FALSE(second_completed);
    EXPECT_EQ(r.jobs.status, "прва");
}

TEST(JobRunner, FailuresOfWorkCompletionAndActionEndInOneErrorBox)
{
    struct Case {
        const char* what;
        std::function<void(Runner&)> start;
        std::string text;
    };
    // A Failure reaches the error box with its own text; another exception is wrapped, so that
    // disk full becomes "Посао није завршен: disk full." Wherever it is thrown, the runner must
    // end idle with one box and nothing left on the clock.
    const Case cases[] = {
        {"work",
         [](Runner& r) {
             start_job(
                 r.jobs, []() -> std::any { throw Failure("Датотека x.iso није исправна."); }, [](std::any) {});
         },
         "Датотека x.iso није исправна."},
        {"completion",
         [](Runner& r) {
             start_job(
                 r.jobs, [] { return std::any(); }, [](std::any) { throw std::runtime_error("disk full"); });
         },
         "Посао није завршен: disk full."},
        {"action", [](Runner& r) { run(r.jobs, [] { throw Failure("Прво учитајте ISO, MST или Excel фајл."); }); },
         "Прво учитајте ISO, MST или Excel фајл."},
        {"job started by an action",
         [](Runner& r) {
             run(r.jobs, [&r] {
                 start_job(
                     r.jobs, []() -> std::any { throw std::runtime_error("no such table"); }, [](std::any) {});
             });
         },
         "Посао није завршен: no such table."},
    };
    for (const Case& c : cases) {
        Runner r;
        c.start(r);
        test::run_job_to_end(r.jobs, r.clock);
        EXPECT_FALSE(r.jobs.busy) << c.what;
        EXPECT_EQ(r.jobs.status, FAILURE_STATUS) << c.what;
        EXPECT_EQ(r.recorded.statuses.back(), FAILURE_STATUS) << c.what;
        EXPECT_EQ(r.recorded.errors, std::vector<std::string>{c.text}) << c.what;
        ASSERT_FALSE(r.recorded.busy_changes.empty()) << c.what;
        EXPECT_FALSE(r.recorded.busy_changes.back()) << c.what;
        EXPECT_TRUE(r.clock.pending_delays().empty()) << c.what;
    }
}

TEST(JobRunner, ANewJobStartsItsAnimationAtThreeDots)
{
    Runner r;
    Gate first;
    start_job(r.jobs, first.work(std::any()), [&](std::any) { finish(r.jobs, "прва"); });
    r.clock.advance(400);  // next frame would be two dots
    first.open.set_value();
    test::run_job_to_end(r.jobs, r.clock);
    // Without this the last check would prove nothing, since a runner that kept its old dot count
    // could show three dots by chance.
    ASSERT_NE(r.jobs.dots, 3);
    Gate second;
    start_job(r.jobs, second.work(std::any()), [&](std::any) { finish(r.jobs, "друга"); });
    EXPECT_EQ(r.recorded.statuses.back(), "Радим ...");
    second.open.set_value();
    test::run_job_to_end(r.jobs, r.clock);
}

TEST(JobRunner, AJobThatDoesNotHeedItsStopIsLetGoAndItsResultGoesNowhere)
{
    Runner r;
    Gate gate;
    auto progress = std::make_shared<JobProgress>("Записи");
    bool completed = false;
    // Work blocked in a read that never reports (a network share that hangs).
    start_job(
        r.jobs, gate.work(std::any(1)), [&](std::any) { completed = true; }, progress);
    r.clock.advance(200);
    ask_to_stop(r.jobs);
    EXPECT_TRUE(progress->stop_asked);
    // The limit counts from the stop and not from the start: this reaches 100 ms short of it, and
    // the 200 below end 100 ms past it.
    r.clock.advance(ABANDON_MILLISECONDS - 100);
    EXPECT_TRUE(r.jobs.busy) << "a stop is waited for a while";
    r.clock.advance(200);
    EXPECT_FALSE(r.jobs.busy) << "then the window is free again";
    EXPECT_EQ(r.recorded.statuses.back(), CANCELLED_STATUS);
    EXPECT_TRUE(r.recorded.errors.empty());

    // A new job runs; the old one's result, when it comes, reaches nothing.
    Gate second;
    bool second_completed = false;
    start_job(r.jobs, second.work(std::any(2)), [&](std::any value) {
        second_completed = std::any_cast<int>(value) == 2;
        finish(r.jobs, "готово");
    });
    // Both are released together, so the abandoned result 1 arrives around the same time as the
    // new result 2, and only the 2 may reach a completion.
    gate.open.set_value();
    second.open.set_value();
    test::run_job_to_end(r.jobs, r.clock);
    test::wait_for_job_threads(r.jobs);
    r.clock.advance(1000);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(second_completed);
    EXPECT_EQ(r.recorded.statuses.back(), "готово");
}

TEST(JobRunner, AJobThatHeedsItsStopIsNeverLetGoEarly)
{
    Runner r;
    auto progress = std::make_shared<JobProgress>("Записи");
    std::atomic<bool> stopped{false};
    start_job(
        r.jobs,
        [progress, &stopped]() -> std::any {
            const ProgressCallback report = progress_reporter(progress);
            try {
                // The loop has no other end than the exception that report throws once a stop is
                // asked. It is thrown on so that the runner sees a cancelled job and not a result.
                for (std::int64_t i = 0;; ++i) {
                    report({i, std::nullopt});
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            } catch (const JobCancelled&) {
                stopped = true;
                throw;
            }
        },
        [](std::any) {}, progress);
    ask_to_stop(r.jobs);
    test::wait_for_job_threads(r.jobs);
    EXPECT_TRUE(stopped);
    r.clock.advance(POLL_MILLISECONDS);
    EXPECT_FALSE(r.jobs.busy);
    EXPECT_EQ(r.recorded.statuses.back(), CANCELLED_STATUS);
    const std::size_t statuses = r.recorded.statuses.size();
    r.clock.advance(ABANDON_MILLISECONDS);
    EXPECT_EQ(r.recorded.statuses.size(), statuses) << "the letting go finds the job already ended";
}

TEST(BackgroundTask, PollGivesNothingUntilTheWorkEndsThenTheResultOnce)
{
    Gate gate;
    auto running = std::make_shared<std::atomic<int>>(0);
    BackgroundTask task(gate.work(std::any(std::string("резултат"))), running);
    EXPECT_FALSE(task.poll().has_value());
    // The count must already be up when the constructor returns, or a wait for running threads
    // could pass before the thread had begun.
    EXPECT_EQ(running->load(), 1);
    gate.open.set_value();
    while (running->load() > 0) std::this_thread::yield();
    // No further wait here: the count may fall only after the result is in its slot, which is what
    // lets wait_for_job_threads be followed directly by a poll.
    std::optional<JobResult> result = task.poll();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(std::any_cast<std::string>(result->value), "резултат");
    EXPECT_FALSE(task.poll().has_value()) << "taking the pair empties the slot";
}

}  // namespace
}  // namespace ledvora

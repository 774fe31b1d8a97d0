#pragma once
// How far the running job has come, and the librarian's wish to stop it: shared between the
// job's thread, which reports, and the main thread, which shows and asks, through atomics only.
#include "base/progress.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace ledvora {

// Raised from the job's progress reports once the librarian asked to stop: the work then ends
// as on any failure, so whatever it was writing is removed and what was there stays.
struct JobCancelled : std::runtime_error {
    JobCancelled() : std::runtime_error("посао је отказан") {}
};

struct JobProgress {
    explicit JobProgress(std::string what_label) : label(std::move(what_label)) {}
    JobProgress(const JobProgress&) = delete;
    JobProgress& operator=(const JobProgress&) = delete;
    const std::string label;  // what `done` counts: "Записи", "Редови", "Стране"
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int32_t> permille{-1};  // the share done, in thousandths; -1 while unknown
    std::atomic<bool> stop_asked{false};
    // False once the work has passed the point after which stopping would leave things changed.
    std::atomic<bool> stoppable{true};
    // Makes asking and passing that point one step each, so that a stop is either heeded or
    // refused, never accepted and then ignored.
    std::mutex turning;
};

// The librarian's stop, on the main thread: true when it will be heeded, false once the work has
// passed the point where it could be.
bool ask_stop(JobProgress& progress);

// The work's last moment before a step it cannot undo (a rename into place): raises JobCancelled
// if a stop was asked; otherwise no stop is taken from here on.
void pass_point_of_no_return(JobProgress& progress);

// What the window shows of a job's progress at one moment.
struct ProgressSnapshot {
    std::string label;
    std::int64_t done = 0;
    std::optional<double> fraction;
    bool stoppable = true;
};

ProgressSnapshot snapshot(const JobProgress& progress);

// A progress report for the core's operations that records into `progress`; it costs two
// atomic stores per record, row or page, and raises JobCancelled once a stop was asked. A
// report that the work is finishing passes the point of no return.
ProgressCallback progress_reporter(const std::shared_ptr<JobProgress>& progress);

// Raises JobCancelled if a stop was asked; a work calls it before a step it cannot undo.
void stop_if_asked(const JobProgress& progress);

}  // namespace ledvora

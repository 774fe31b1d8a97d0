/*
 * Carries numbers from a working thread to whoever draws them, and a stop request the other way.
 * The numbers travel through relaxed atomics, so a snapshot may mix values of two neighbouring
 * reports. Asking to stop and passing the last stoppable moment exclude each other through
 * `turning`, and an accepted stop reaches the work as an exception thrown out of its own report.
 */
#include "desktop/jobs/job_progress.hpp"

#include <algorithm>

namespace ledvora {

ProgressSnapshot snapshot(const JobProgress& progress)
{
    ProgressSnapshot shot;
    shot.label = progress.label;
    shot.done = progress.done.load(std::memory_order_relaxed);
    const std::int32_t permille = progress.permille.load(std::memory_order_relaxed);
    if (permille >= 0) shot.fraction = permille / 1000.0;
    shot.stoppable = progress.stoppable.load(std::memory_order_relaxed) &&
                     !progress.stop_asked.load(std::memory_order_relaxed);
    return shot;
}

ProgressCallback progress_reporter(const std::shared_ptr<JobProgress>& progress)
{
    return [progress](const ProgressReport& report) {
        if (report.finishing) {
            pass_point_of_no_return(*progress);
            return;
        }
        progress->done.store(report.done, std::memory_order_relaxed);
        if (report.fraction) {
            // Clamping keeps the stored value within 0 to 1000, and the cast cuts off the rest:
            // 0.4567 becomes 456.
            const double share = std::clamp(*report.fraction, 0.0, 1.0);
            progress->permille.store(static_cast<std::int32_t>(share * 1000.0), std::memory_order_relaxed);
        }
        stop_if_asked(*progress);
    };
}

bool ask_stop(JobProgress& progress)
{
    const std::lock_guard lock(progress.turning);
    if (!progress.stoppable.load()) return false;
    progress.stop_asked = true;
    return true;
}

void pass_point_of_no_return(JobProgress& progress)
{
    const std::lock_guard lock(progress.turning);
    // Checked under the lock: a stop accepted earlier throws here, and one that comes later finds
    // `stoppable` false and is refused.
    stop_if_asked(progress);
    progress.stoppable = false;
}

void stop_if_asked(const JobProgress& progress)
{
    if (progress.stop_asked.load(std::memory_order_relaxed)) throw JobCancelled();
}

}  // namespace ledvora

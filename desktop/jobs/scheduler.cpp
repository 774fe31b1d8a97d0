/*
 * Builds a Scheduler from one-shot Qt timers. Its two closures share a table from id to timer,
 * which lives as long as either of them does; ids count up from 1 and are not handed out twice, so
 * a stale id finds no entry.
 */
#include "desktop/jobs/scheduler.hpp"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <map>
#include <memory>

namespace ledvora {

Scheduler event_loop_scheduler(QObject* context)
{
    struct Timers {
        TimerId next = 1;
        std::map<TimerId, QPointer<QTimer>> pending;
    };
    auto timers = std::make_shared<Timers>();
    Scheduler scheduler;
    scheduler.schedule = [context, timers](int milliseconds, std::function<void()> call) {
        const TimerId id = timers->next++;
        auto* timer = new QTimer(context);
        timer->setSingleShot(true);
        timer->setTimerType(milliseconds < 20 ? Qt::PreciseTimer : Qt::CoarseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [timers, id, timer, call = std::move(call)] {
            // Erased first, so that `call` cancelling its own id does nothing; deleteLater, unlike
            // delete, keeps the timer and this closure alive while `call` runs.
            timers->pending.erase(id);
            timer->deleteLater();
            call();
        });
        timers->pending.emplace(id, timer);
        timer->start(milliseconds);
        return id;
    };
    scheduler.cancel = [timers](TimerId id) {
        const auto found = timers->pending.find(id);
        if (found == timers->pending.end()) return;
        // Null when `context` has already destroyed the timer.
        if (QTimer* timer = found->second) {
            timer->stop();
            timer->deleteLater();
        }
        timers->pending.erase(found);
    };
    return scheduler;
}

}  // namespace ledvora

#include "app/QtHookDispatcher.h"

#include <QMetaObject>

namespace keylume {

QtHookDispatcher::QtHookDispatcher(QObject* context) : context_(context) {}

void QtHookDispatcher::Post(std::function<void()> job) {
    {
        std::lock_guard guard(jobs_->lock);
        jobs_->waiting.push_back(std::move(job));
    }
    // One invocation per job: queued events to one receiver are delivered in
    // posting order, so each runs the oldest job left.
    QMetaObject::invokeMethod(
        context_, [jobs = jobs_] { jobs->RunOldest(); }, Qt::QueuedConnection);
}

void QtHookDispatcher::Jobs::RunOldest() {
    std::function<void()> job;
    {
        std::lock_guard guard(lock);
        if (waiting.empty()) return;
        job = std::move(waiting.front());
        waiting.pop_front();
    }
    job();
}

}  // namespace keylume

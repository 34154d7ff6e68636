/*
 * Sleep waits on changed_ under mutex_ until the deadline, Stop or Nudge. A nudge clears its flag,
 * runs idleWork_ and then waits again toward the same deadline.
 */
#include "ui/main/WorkerDelay.h"

namespace keylume {

void WorkerDelay::Sleep(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait_until(lock, deadline, [this] { return stopping_ || nudged_; });
        if (stopping_) return;
        if (nudged_) {
            nudged_ = false;
            // Unlocked so that Nudge and Stop on other threads do not block while the work runs.
            lock.unlock();
            idleWork_();
            lock.lock();
            continue;
        }
        return;  // the deadline passed
    }
}

void WorkerDelay::Nudge() {
    {
        std::lock_guard lock(mutex_);
        nudged_ = true;
    }
    changed_.notify_all();
}

void WorkerDelay::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

}  // namespace keylume

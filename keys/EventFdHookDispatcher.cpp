/*
 * Runs jobs posted from any thread on the thread whose Qt event loop serves its socket notifier.
 * Post() appends to a locked deque and bumps an eventfd counter; the notifier sees the descriptor
 * readable and calls RunPending(), which clears the counter and drains the deque.
 */
#include "keys/EventFdHookDispatcher.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace keylume {

EventFdHookDispatcher::EventFdHookDispatcher() {
    eventFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (eventFd_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(eventFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { RunPending(); });
}

EventFdHookDispatcher::~EventFdHookDispatcher() {
    notifier_.reset();
    if (eventFd_ >= 0) close(eventFd_);
}

void EventFdHookDispatcher::Post(std::function<void()> job) {
    {
        std::lock_guard guard(lock_);
        jobs_.push_back(std::move(job));
    }
    const uint64_t one = 1;
    if (eventFd_ >= 0) {
        ssize_t ignored = write(eventFd_, &one, sizeof one);
        (void)ignored;
    }
}

void EventFdHookDispatcher::RunPending() {
    uint64_t count;
    // Without EFD_SEMAPHORE one read returns the whole count and resets it to zero, so three Posts
    // before the notifier fires cost one wakeup and one drain.
    ssize_t ignored = read(eventFd_, &count, sizeof count);
    (void)ignored;
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard guard(lock_);
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

EventFdHookDispatcher& GetEventFdHookDispatcher() {
    static EventFdHookDispatcher* dispatcher = new EventFdHookDispatcher;
    return *dispatcher;
}

}  // namespace keylume

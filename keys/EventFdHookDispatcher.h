#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "keys/IHookDispatcher.h"

class QSocketNotifier;

namespace keylume {

// Runs posted jobs on the thread of the Qt event loop that created it, woken
// through an eventfd watched by a socket notifier. Post()
// only takes a lock and writes an eventfd, so it is safe from any thread at
// any time, also while the application object is being torn down.
class EventFdHookDispatcher final : public IHookDispatcher {
  public:
    // Create on the UI thread, after the application object.
    EventFdHookDispatcher();
    ~EventFdHookDispatcher() override;

    void Post(std::function<void()> job) override;
    // Runs the jobs posted so far (the notifier calls it).
    void RunPending();

  private:
    int eventFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::mutex lock_;
    std::deque<std::function<void()>> jobs_;
};

// The process's dispatcher for the keyboard hook, created on first use (on the
// UI thread) and never freed.
EventFdHookDispatcher& GetEventFdHookDispatcher();

}  // namespace keylume

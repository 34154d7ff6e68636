#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "keys/IHookDispatcher.h"

namespace keylume {

// Runs the hook's jobs on the thread of `context` (the UI thread) through
// queued invocations of its event loop, in the order they were posted.
//
// The jobs themselves wait in a queue of this class under a std::mutex; Qt's
// queued invocation only says that one is there. So what the input thread
// wrote before posting is published to the UI thread by a lock every thread
// checker sees, not only by Qt's event queue, whose locks (futexes inside Qt)
// ThreadSanitizer cannot see.
class QtHookDispatcher : public IHookDispatcher {
  public:
    explicit QtHookDispatcher(QObject* context);
    void Post(std::function<void()> job) override;

  private:
    struct Jobs {
        std::mutex lock;
        std::deque<std::function<void()>> waiting;
        void RunOldest();
    };
    QObject* context_;
    // Shared with the invocations still queued, which may outlive this dispatcher.
    std::shared_ptr<Jobs> jobs_ = std::make_shared<Jobs>();
};

}  // namespace keylume

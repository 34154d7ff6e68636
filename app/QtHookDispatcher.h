#pragma once

#include <QObject>
#include <functional>

#include "keys/IHookDispatcher.h"

namespace keylume {

// Runs the hook's jobs on the thread of `context` (the UI thread) through
// queued invocations of its event loop, in the order they were posted.
class QtHookDispatcher : public IHookDispatcher {
  public:
    explicit QtHookDispatcher(QObject* context);
    void Post(std::function<void()> job) override;

  private:
    QObject* context_;
};

}  // namespace keylume

#pragma once

#include <functional>

namespace keylume {

// Hands work from the input thread to the UI thread, where the hook listeners
// run on the Qt event loop (app/QtHookDispatcher.h); tests use their own.
class IHookDispatcher {
  public:
    virtual ~IHookDispatcher() = default;
    // Runs `job` on the UI thread soon. Called from the input thread; must not
    // wait for the UI thread. Jobs run in the order they were posted.
    virtual void Post(std::function<void()> job) = 0;
};

}  // namespace keylume

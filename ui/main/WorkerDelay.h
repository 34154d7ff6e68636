#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace keylume {

// The delays of the device worker's tasks (the start-up re-send of the
// lighting waits 2 s, the task after it 2 s more). A delay is cut short when
// the window ends, so that ending never waits for it to run out. While a delay
// runs, key actions queued meanwhile are played from it (the player is the
// worker's idle work, which would otherwise wait for the whole delay): a macro
// played right after start-up keeps its timing.
class WorkerDelay {
  public:
    // `idleWork` runs on the worker thread, during a delay, after each Nudge().
    explicit WorkerDelay(std::function<void()> idleWork) : idleWork_(std::move(idleWork)) {}

    // Worker thread: waits `duration`, unless stopped.
    void Sleep(std::chrono::milliseconds duration);
    // Any thread: there is idle work; a delay under way does it now.
    void Nudge();
    // Cuts the delay under way and every later one short.
    void Stop();
    bool Stopping() const { return stopping_; }

  private:
    const std::function<void()> idleWork_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool nudged_ = false;
    std::atomic<bool> stopping_{false};
};

}  // namespace keylume

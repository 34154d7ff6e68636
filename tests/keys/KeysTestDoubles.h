/*
 * Test doubles for the key hook. A fake event source plays the input thread: Feed calls the
 * handler it was given at Start. Two dispatchers either run posted jobs at once or hold them until
 * the test runs them in the role of the UI thread. A host-services recorder and a virtual keyboard
 * keep what was asked of them, and their record structs use default equality so whole logs compare
 * with EXPECT_EQ.
 */
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "keys/IHookDispatcher.h"
#include "keys/IHostServices.h"
#include "keys/IKeyEventSource.h"
#include "keys/IVirtualKeyboard.h"

namespace keylume::test {

// An event source driven by the test: Feed() plays the input thread.
class FakeKeyEventSource : public IKeyEventSource {
  public:
    bool startResult = true;
    int starts = 0, stops = 0;
    IKeyEventHandler* handler = nullptr;

    bool Start(IKeyEventHandler& h) override {
        ++starts;
        // The handler is kept only when the start succeeds; Stop clears it.
        if (startResult) handler = &h;
        return startResult;
    }
    void Stop() override {
        ++stops;
        handler = nullptr;
    }
    // Returns only once the handler has its verdict, so with ManualDispatcher the tests call it on
    // another thread while they run the posted jobs.
    KeyVerdict Feed(uint16_t code, int32_t value, uint32_t timeMs = 0) {
        return handler->OnKeyEvent(RawKeyEvent{code, value, timeMs});
    }
};

// Runs each posted job at once, on the thread that posts it.
class InlineDispatcher : public IHookDispatcher {
  public:
    void Post(std::function<void()> job) override { job(); }
};

// Keeps posted jobs until the test, playing the UI thread, runs them.
class ManualDispatcher : public IHookDispatcher {
  public:
    void Post(std::function<void()> job) override {
        std::lock_guard guard(lock_);
        jobs_.push_back(std::move(job));
    }
    // Runs the jobs posted so far; returns how many ran.
    size_t RunPending() {
        // Jobs are swapped out under the lock and run outside it, so a job may post again without
        // deadlock; such new jobs wait for the next call and are not counted in this one.
        std::deque<std::function<void()>> jobs;
        {
            std::lock_guard guard(lock_);
            jobs.swap(jobs_);
        }
        for (auto& job : jobs) job();
        return jobs.size();
    }
    size_t Pending() const {
        std::lock_guard guard(lock_);
        return jobs_.size();
    }

  private:
    mutable std::mutex lock_;
    std::deque<std::function<void()>> jobs_;
};

struct Stroke {
    uint8_t vk;
    uint32_t scanCode;
    uint32_t flags;
    uint32_t extraInfo;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

// Records what the executor asks of the desktop. Thread-safe.
class FakeHostServices : public IHostServices {
  public:
    struct Open {
        std::optional<std::string> path, arguments;
        friend bool operator==(const Open&, const Open&) = default;
    };
    struct Log {
        std::vector<Stroke> strokes;
        std::vector<Open> opens;
        std::vector<uint32_t> sleeps;
        int locks = 0;
    };

    void SendKeyStroke(uint8_t vk, uint32_t scanCode, uint32_t flags, uint32_t extraInfo) override {
        std::lock_guard guard(lock_);
        log_.strokes.push_back({vk, scanCode, flags, extraInfo});
    }
    void OpenPath(const char* path, const char* arguments) override {
        std::lock_guard guard(lock_);
        Open open;
        if (path) open.path = path;
        if (arguments) open.arguments = arguments;
        log_.opens.push_back(open);
    }
    void LockWorkStation() override {
        std::lock_guard guard(lock_);
        ++log_.locks;
    }
    void Sleep(uint32_t ms) override {
        std::lock_guard guard(lock_);
        log_.sleeps.push_back(ms);
    }
    Log Take() {
        std::lock_guard guard(lock_);
        // Moving the log out and resetting it means each Take returns only what happened since the
        // previous Take.
        Log out = std::move(log_);
        log_ = {};
        return out;
    }

  private:
    std::mutex lock_;
    Log log_;
};

// A virtual keyboard that remembers what was written.
class FakeVirtualKeyboard : public IVirtualKeyboard {
  public:
    struct Written {
        uint16_t type, code;
        int32_t value;
        friend bool operator==(const Written&, const Written&) = default;
    };
    std::vector<Written> written;
    // One flag per key code below 0x300.
    std::vector<bool> held = std::vector<bool>(0x300);

    bool WriteKey(uint16_t code, int32_t value) override {
        // Type 1 is EV_KEY; any nonzero value, autorepeat included, marks the key as down.
        written.push_back({1, code, value});
        held[code] = value != 0;
        return true;
    }
    bool WriteEvent(uint16_t type, uint16_t code, int32_t value) override {
        written.push_back({type, code, value});
        return true;
    }
    bool IsKeyDown(uint16_t code) const override { return held[code]; }
    void ReleaseAllKeys() override {
        // Writes a release, in key-code order, for every key still marked down.
        for (size_t c = 0; c < held.size(); ++c)
            if (held[c]) WriteKey(static_cast<uint16_t>(c), 0);
    }
};

}  // namespace keylume::test

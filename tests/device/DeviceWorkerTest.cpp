#include "device/DeviceWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace keylume {
namespace {

using namespace std::chrono_literals;

// What the worker did, in order, from any thread.
class EventLog {
  public:
    void Add(std::string event) {
        std::lock_guard guard(mutex_);
        events_.push_back(std::move(event));
        changed_.notify_all();
    }
    std::vector<std::string> Events() const {
        std::lock_guard guard(mutex_);
        return events_;
    }
    // Waits (at most a few seconds) until `event` has been logged `count` times.
    bool WaitFor(const std::string& event, int count = 1) {
        std::unique_lock guard(mutex_);
        return changed_.wait_for(
            guard, 5s, [&] { return std::count(events_.begin(), events_.end(), event) >= count; });
    }
    int Count(const std::string& event) const {
        std::lock_guard guard(mutex_);
        return static_cast<int>(std::count(events_.begin(), events_.end(), event));
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
};

// A sleep that logs its duration and can be held until a test lets it go.
class FakeSleep {
  public:
    explicit FakeSleep(EventLog& log) : log_(log) {}
    DeviceWorker::SleepFunction Function() {
        return [this](std::chrono::milliseconds d) {
            log_.Add("sleep " + std::to_string(d.count()));
            std::unique_lock guard(mutex_);
            released_.wait(guard, [&] { return !hold_; });
        };
    }
    void Hold() {
        std::lock_guard guard(mutex_);
        hold_ = true;
    }
    void Release() {
        std::lock_guard guard(mutex_);
        hold_ = false;
        released_.notify_all();
    }

  private:
    EventLog& log_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool hold_ = false;
};

WorkerTask::Callback Logging(EventLog& log, const std::string& name) {
    return [&log, name](void*, int arg, const uint8_t*, int) {
        log.Add(name + " " + std::to_string(arg));
    };
}

class DeviceWorkerTest : public ::testing::Test {
  protected:
    void InstallCallbacks() {
        worker.SetCallbacks([this](void*) { log.Add("idle"); }, [this](void*) { log.Add("start"); },
                            [this](void*) { log.Add("exit"); });
    }
    EventLog log;
    FakeSleep sleep{log};
    DeviceWorker worker{sleep.Function()};
};

TEST_F(DeviceWorkerTest, RunsTasksInOrderEachAfterItsDelayWithIdleCallsBetween) {
    InstallCallbacks();
    worker.Post(Logging(log, "reapply"), 20);
    worker.Post(Logging(log, "side"), 0);
    int owner = 0;
    ASSERT_EQ(worker.Start(&owner), 0);
    ASSERT_TRUE(log.WaitFor("idle", 2));
    EXPECT_EQ(worker.RequestStop(true), 1);
    EXPECT_FALSE(worker.HasThread());
    std::vector<std::string> events = log.Events();
    // A stop that finds the worker waiting wakes it for one more idle call; one
    // that comes before it waits does not.
    if (events.size() == 9 && events[7] == "idle") events.erase(events.begin() + 7);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "sleep 2000", "reapply 20", "idle",
                                                "sleep 2000", "side 0", "idle", "exit"}));
}

TEST_F(DeviceWorkerTest, StopDuringATaskRunsItsCallbackAndOneIdleCallThenDropsTheRest) {
    InstallCallbacks();
    sleep.Hold();
    worker.Post(Logging(log, "first"), 1);
    worker.Post(Logging(log, "second"), 2);
    ASSERT_EQ(worker.Start(nullptr), 0);
    ASSERT_TRUE(log.WaitFor("sleep 2000"));
    EXPECT_EQ(worker.RequestStop(false), 1);
    sleep.Release();
    worker.RequestStop(true);
    EXPECT_EQ(log.Events(),
              (std::vector<std::string>{"start", "sleep 2000", "first 1", "idle", "exit"}));
    EXPECT_EQ(worker.QueuedTasks(), 0u) << "the task taken in the stopping pass is dropped";
}

TEST_F(DeviceWorkerTest, StopAndStartWithoutAndAfterAThread) {
    EXPECT_EQ(worker.RequestStop(true), 0);
    EXPECT_EQ(worker.RequestStop(false), 0);
    EXPECT_FALSE(worker.HasThread());

    InstallCallbacks();
    ASSERT_EQ(worker.Start(nullptr), 0);
    EXPECT_EQ(worker.Start(nullptr), 0);  // a running thread is kept
    ASSERT_TRUE(log.WaitFor("start"));
    EXPECT_EQ(worker.RequestStop(true), 1);
    EXPECT_EQ(log.Count("start"), 1);

    ASSERT_EQ(worker.Start(nullptr), 0);  // an ended worker starts anew
    ASSERT_TRUE(log.WaitFor("start", 2));
    EXPECT_EQ(worker.RequestStop(true), 1);
    EXPECT_EQ(log.Count("exit"), 2);
}

TEST_F(DeviceWorkerTest, DestructionWaitsForTheThreadAndDropsQueuedTasks) {
    auto owned = std::make_unique<DeviceWorker>(sleep.Function());
    owned->SetCallbacks({}, {}, [this](void*) { log.Add("exit"); });
    sleep.Hold();
    owned->Post(Logging(log, "first"), 1);
    owned->Post(Logging(log, "second"), 2);
    owned->Post(Logging(log, "third"), 3);
    ASSERT_EQ(owned->Start(nullptr), 0);
    ASSERT_TRUE(log.WaitFor("sleep 2000"));
    std::thread destroyer([&] { owned.reset(); });
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(log.Count("exit"), 0) << "the task in progress is still sleeping";
    sleep.Release();
    destroyer.join();
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"sleep 2000", "first 1", "exit"}));
}

TEST_F(DeviceWorkerTest, PassesUserDataArgumentAndDataAndSkipsTasksWithoutCallback) {
    int owner = 0;
    WorkerTask empty;
    worker.Post(std::move(empty));
    WorkerTask withData;
    withData.delayMs = 5;
    withData.arg = 7;
    withData.dataLength = 3;
    withData.data.reset(new uint8_t[3]{1, 2, 3});
    withData.callback = [&](void* userData, int arg, const uint8_t* data, int length) {
        EXPECT_EQ(userData, &owner);
        log.Add("task " + std::to_string(arg) + " " + std::to_string(length) + " " +
                std::to_string(data[0] + data[1] + data[2]));
    };
    worker.Post(std::move(withData));
    worker.SetCallbacks(
        [&](void* userData) {
            EXPECT_EQ(userData, &owner);
            log.Add("idle");
        },
        {}, {});
    ASSERT_EQ(worker.Start(&owner), 0);
    ASSERT_TRUE(log.WaitFor("task 7 3 6"));
    worker.RequestStop(true);
    const auto events = log.Events();
    ASSERT_GE(events.size(), 3u);
    // The empty task is dropped like an empty pass (which then waits for the
    // next task): no sleep before its idle call.
    EXPECT_EQ(events[0], "idle");
    EXPECT_EQ(events[1], "sleep 5");
    EXPECT_EQ(events[2], "task 7 3 6");
}

TEST_F(DeviceWorkerTest, CallbacksMayPostTasks) {
    worker.Post(
        [&](void*, int, const uint8_t*, int) {
            log.Add("outer");
            worker.Post(Logging(log, "inner"), 9);
        },
        0);
    ASSERT_EQ(worker.Start(nullptr), 0);
    EXPECT_TRUE(log.WaitFor("inner 9"));
    worker.RequestStop(true);
}

TEST_F(DeviceWorkerTest, IdleWorkerSleepsUntilWoken) {
    std::atomic<int> idleCalls{0};
    std::atomic<int> moreWork{0};
    worker.SetCallbacks(
        [&](void*) {
            ++idleCalls;
            // Idle work that needs further passes asks for them itself.
            if (moreWork > 0 && --moreWork > 0) worker.Wake();
            log.Add("idle");  // last, so a test that saw it sees the whole call
        },
        {}, {});
    worker.Wake();  // a Wake before the start is kept for the first pass
    ASSERT_EQ(worker.Start(nullptr), 0);
    ASSERT_TRUE(log.WaitFor("idle"));
    const int settled = idleCalls;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(idleCalls, settled) << "no idle calls without a task or a Wake";
    EXPECT_EQ(settled, 1);

    worker.Wake();
    ASSERT_TRUE(log.WaitFor("idle", settled + 1));

    moreWork = 3;
    worker.Wake();
    ASSERT_TRUE(log.WaitFor("idle", settled + 4));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(idleCalls, settled + 4);
    worker.RequestStop(true);
}

// Signals, from the destructors of thread-local objects, that the thread that
// armed it has ended: its last step, after the worker's own code returned.
class ThreadEnd {
  public:
    static void ArmOnThisThread(std::promise<void>* ended) { signal.ended = ended; }

  private:
    struct Signal {
        std::promise<void>* ended = nullptr;
        ~Signal() {
            if (ended) ended->set_value();
        }
    };
    static thread_local Signal signal;
};
thread_local ThreadEnd::Signal ThreadEnd::signal;

// The worker destroyed from one of its own callbacks (the owner closing from a
// task, say). The thread cannot be waited for; it must end without touching the
// freed worker, whose memory is overwritten here to make any such use show.
TEST(DeviceWorkerDestroyedFromItsThread, EndsWithoutTouchingTheWorkerOrCallingBack) {
    enum class From { Task, Idle, Exit };
    for (const From from : {From::Task, From::Idle, From::Exit}) {
        SCOPED_TRACE(static_cast<int>(from));
        struct alignas(DeviceWorker) Storage {
            unsigned char bytes[sizeof(DeviceWorker)];
        };
        auto storage = std::make_unique<Storage>();
        DeviceWorker* worker = new (storage->bytes) DeviceWorker;
        EventLog log;
        std::promise<void> ended;
        const auto destroy = [&](const char* where) {
            ThreadEnd::ArmOnThisThread(&ended);
            worker->~DeviceWorker();
            std::memset(storage->bytes, 0xA5, sizeof storage->bytes);
            log.Add(std::string("destroyed in ") + where);
        };
        worker->SetCallbacks(
            [&](void*) {
                log.Add("idle");
                if (from == From::Idle) destroy("idle");
            },
            {},
            [&](void*) {
                log.Add("exit");
                if (from == From::Exit) destroy("exit");
            });
        WorkerTask task;
        task.delayMs = 0;
        task.callback = [&](void*, int, const uint8_t*, int) {
            if (from == From::Task) destroy("task");
        };
        worker->Post(std::move(task));
        ASSERT_EQ(worker->Start(nullptr), 0);
        if (from == From::Exit) {
            ASSERT_TRUE(log.WaitFor("idle"));
            worker->RequestStop(false);
        }

        ASSERT_EQ(ended.get_future().wait_for(5s), std::future_status::ready);
        const std::vector<std::string> events = log.Events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().rfind("destroyed in ", 0), 0u) << "no callback after that";
    }
}

}  // namespace
}  // namespace keylume

#include "device/DeviceWorker.h"

#include <condition_variable>
#include <deque>
#include <optional>
#include <system_error>

namespace keylume {

struct DeviceWorker::State {
    void Run();

    SleepFunction sleep;
    std::mutex queueLock;  // guards the fields below
    std::condition_variable wakeUp;
    std::deque<WorkerTask> queue;
    std::thread::id threadId;  // default (none) when stopping or no thread
    bool threadEnded = true;
    bool wakePending = false;
    void* userData = nullptr;
    Callback onIdle, onStart, onExit;
};

DeviceWorker::DeviceWorker(SleepFunction sleep) : state_(std::make_shared<State>()) {
    state_->sleep = std::move(sleep);
    if (!state_->sleep)
        state_->sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
}

DeviceWorker::~DeviceWorker() {
    RequestStop(true);
    {
        std::lock_guard guard(joinLock_);
        // Destroyed from its own callback: the thread cannot wait for itself. It
        // keeps the state alive, finds the stop and no callbacks, and ends.
        if (thread_.joinable()) {
            if (thread_.get_id() == std::this_thread::get_id())
                thread_.detach();
            else
                thread_.join();
        }
    }
    std::lock_guard guard(state_->queueLock);
    state_->queue.clear();
    state_->onIdle = state_->onStart = state_->onExit = nullptr;
}

int DeviceWorker::Start(void* userData) {
    std::lock_guard join(joinLock_);
    std::lock_guard guard(state_->queueLock);
    if (!state_->threadEnded) return 0;
    // A thread that ended sets threadEnded as its last step under the lock.
    if (thread_.joinable()) thread_.join();
    state_->userData = userData;
    try {
        thread_ = std::thread([state = state_] { state->Run(); });
    } catch (const std::system_error&) {
        return 1;
    }
    state_->threadId = thread_.get_id();
    state_->threadEnded = false;
    return 0;
}

void DeviceWorker::SetCallbacks(Callback onIdle, Callback onStart, Callback onExit) {
    std::lock_guard guard(state_->queueLock);
    state_->onIdle = std::move(onIdle);
    state_->onStart = std::move(onStart);
    state_->onExit = std::move(onExit);
}

void DeviceWorker::Post(WorkerTask::Callback callback, int arg) {
    WorkerTask task;
    task.arg = arg;
    task.callback = std::move(callback);
    Post(std::move(task));
}

void DeviceWorker::Post(WorkerTask task) {
    {
        std::lock_guard guard(state_->queueLock);
        state_->queue.push_back(std::move(task));
    }
    state_->wakeUp.notify_all();
}

int DeviceWorker::RequestStop(bool wait) {
    bool hadThread;
    {
        std::lock_guard guard(state_->queueLock);
        hadThread = !state_->threadEnded;
        if (hadThread) state_->threadId = std::thread::id();
        // Notified under the lock: once it is released, a call that does not
        // wait touches the worker no more, so the exit callback may destroy it.
        state_->wakeUp.notify_all();
    }
    if (hadThread && wait) {
        std::lock_guard join(joinLock_);
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    }
    return hadThread ? 1 : 0;
}

void DeviceWorker::Wake() {
    {
        std::lock_guard guard(state_->queueLock);
        state_->wakePending = true;
    }
    state_->wakeUp.notify_all();
}

bool DeviceWorker::HasThread() const {
    std::lock_guard guard(state_->queueLock);
    return !state_->threadEnded;
}

size_t DeviceWorker::QueuedTasks() const {
    std::lock_guard guard(state_->queueLock);
    return state_->queue.size();
}

void DeviceWorker::State::Run() {
    const std::thread::id self = std::this_thread::get_id();
    Callback start;
    void* data;
    {
        std::lock_guard guard(queueLock);
        start = onStart;
        data = userData;
    }
    if (start) start(data);

    for (;;) {
        std::optional<WorkerTask> task;
        Callback idle;
        {
            std::unique_lock guard(queueLock);
            const bool stop = threadId != self;
            if (!queue.empty()) {
                task = std::move(queue.front());
                queue.pop_front();
            }
            if (stop) break;  // a task taken in this pass is dropped unrun
            if (!task || !task->callback) {
                task.reset();
                // Nothing to run: sleep until a task, a Wake() or a stop comes.
                wakeUp.wait(guard,
                            [&] { return wakePending || !queue.empty() || threadId != self; });
            }
            // This pass's idle call serves every Wake() made before this point.
            wakePending = false;
            data = userData;
        }
        if (task) {
            sleep(std::chrono::milliseconds(task->delayMs));
            task->callback(data, task->arg, task->data.get(), task->dataLength);
            task->data.reset();
        }
        {
            std::lock_guard guard(queueLock);
            idle = onIdle;
        }
        if (idle) idle(data);
    }

    Callback exit;
    {
        std::lock_guard guard(queueLock);
        exit = onExit;
        data = userData;
    }
    if (exit) exit(data);
    std::lock_guard guard(queueLock);
    threadEnded = true;
}

}  // namespace keylume

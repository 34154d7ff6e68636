#include "device/DeviceWorker.h"

#include <optional>
#include <system_error>

namespace keylume {

DeviceWorker::DeviceWorker(SleepFunction sleep) : sleep_(std::move(sleep)) {
    if (!sleep_) sleep_ = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
}

DeviceWorker::~DeviceWorker() {
    RequestStop(true);
    {
        std::lock_guard guard(joinLock_);
        // Destroyed from its own callback: the thread cannot wait for itself.
        if (thread_.joinable()) {
            if (thread_.get_id() == std::this_thread::get_id())
                thread_.detach();
            else
                thread_.join();
        }
    }
    std::lock_guard guard(queueLock_);
    queue_.clear();
    onIdle_ = onStart_ = onExit_ = nullptr;
}

int DeviceWorker::Start(void* userData) {
    std::lock_guard join(joinLock_);
    std::lock_guard guard(queueLock_);
    if (!threadEnded_) return 0;
    // A thread that ended sets threadEnded_ as its last step under the lock.
    if (thread_.joinable()) thread_.join();
    userData_ = userData;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return 1;
    }
    threadId_ = thread_.get_id();
    threadEnded_ = false;
    return 0;
}

void DeviceWorker::SetCallbacks(Callback onIdle, Callback onStart, Callback onExit) {
    std::lock_guard guard(queueLock_);
    onIdle_ = std::move(onIdle);
    onStart_ = std::move(onStart);
    onExit_ = std::move(onExit);
}

void DeviceWorker::Post(WorkerTask::Callback callback, int arg) {
    WorkerTask task;
    task.arg = arg;
    task.callback = std::move(callback);
    Post(std::move(task));
}

void DeviceWorker::Post(WorkerTask task) {
    {
        std::lock_guard guard(queueLock_);
        queue_.push_back(std::move(task));
    }
    wakeUp_.notify_all();
}

int DeviceWorker::RequestStop(bool wait) {
    bool hadThread;
    {
        std::lock_guard guard(queueLock_);
        hadThread = !threadEnded_;
        if (hadThread) threadId_ = std::thread::id();
    }
    wakeUp_.notify_all();
    if (hadThread && wait) {
        std::lock_guard join(joinLock_);
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    }
    return hadThread ? 1 : 0;
}

void DeviceWorker::Wake() {
    {
        std::lock_guard guard(queueLock_);
        wakePending_ = true;
    }
    wakeUp_.notify_all();
}

bool DeviceWorker::HasThread() const {
    std::lock_guard guard(queueLock_);
    return !threadEnded_;
}

size_t DeviceWorker::QueuedTasks() const {
    std::lock_guard guard(queueLock_);
    return queue_.size();
}

void DeviceWorker::Run() {
    const std::thread::id self = std::this_thread::get_id();
    Callback onStart;
    void* userData;
    {
        std::lock_guard guard(queueLock_);
        onStart = onStart_;
        userData = userData_;
    }
    if (onStart) onStart(userData);

    for (;;) {
        std::optional<WorkerTask> task;
        Callback onIdle;
        {
            std::unique_lock guard(queueLock_);
            const bool stop = threadId_ != self;
            if (!queue_.empty()) {
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            if (stop) break;  // a task taken in this pass is dropped unrun
            if (!task || !task->callback) {
                task.reset();
                // Nothing to run: sleep until a task, a Wake() or a stop comes.
                wakeUp_.wait(guard,
                             [&] { return wakePending_ || !queue_.empty() || threadId_ != self; });
            }
            // This pass's idle call serves every Wake() made before this point.
            wakePending_ = false;
            userData = userData_;
        }
        if (task) {
            sleep_(std::chrono::milliseconds(task->delayMs));
            task->callback(userData, task->arg, task->data.get(), task->dataLength);
            task->data.reset();
        }
        {
            std::lock_guard guard(queueLock_);
            onIdle = onIdle_;
        }
        if (onIdle) onIdle(userData);
    }

    Callback onExit;
    {
        std::lock_guard guard(queueLock_);
        onExit = onExit_;
        userData = userData_;
    }
    if (onExit) onExit(userData);
    std::lock_guard guard(queueLock_);
    threadEnded_ = true;
}

}  // namespace keylume

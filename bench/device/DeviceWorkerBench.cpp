// Cost of the device worker while the program idles, and how fast it reacts
// to new idle work.

#include <sys/syscall.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/DeviceWorker.h"

namespace keylume {
namespace {

using Clock = std::chrono::steady_clock;

// Voluntary context switches of one thread of this process: each is a wake-up
// after the thread blocked or slept.
long VoluntarySwitches(long tid) {
    // Reads this thread's status file. Returns -1 when the file cannot be read or has no such
    // line, and std::stol throws when the value is not a number.
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string line;
    // rfind at position 0 acts as a prefix test.
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    }
    return -1;
}

// A started worker with an empty queue, watched for one second per iteration.
void BM_IdleWorkerWakeups(benchmark::State& state) {
    // Zero means the worker thread has not reported its id yet.
    std::atomic<long> tid{0};
    std::atomic<long> idleCalls{0};
    DeviceWorker worker;
    // The first callback counts idle calls. The second stores the calling thread's kernel id,
    // which the loop below waits for.
    worker.SetCallbacks([&](void*) { ++idleCalls; },
                        [&](void*) { tid = static_cast<long>(::syscall(SYS_gettid)); }, {});
    worker.Start(nullptr);
    while (tid == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // settle

    long switches = 0, calls = 0;
    double seconds = 0;
    // The counts are summed over all iterations and divided by the measured seconds. For example,
    // 6 switches over 3 iterations of 3.0 s in total gives 2 wakeups_per_s.
    for (auto _ : state) {
        const long switchesBefore = VoluntarySwitches(tid);
        const long callsBefore = idleCalls;
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        switches += VoluntarySwitches(tid) - switchesBefore;
        calls += idleCalls - callsBefore;
    }
    state.counters["wakeups_per_s"] = static_cast<double>(switches) / seconds;
    state.counters["idle_calls_per_s"] = static_cast<double>(calls) / seconds;
    worker.RequestStop(true);
}
BENCHMARK(BM_IdleWorkerWakeups)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// For comparison: a loop that sleeps 1 ms between idle calls.
void BM_PollingLoopWakeups(benchmark::State& state) {
    std::atomic<bool> stop{false};
    std::atomic<long> tid{0};
    std::atomic<long> idleCalls{0};
    // The loop sleeps at least 1 ms per round, so it can make at most about 1000 idle calls a
    // second.
    std::thread loop([&] {
        tid = static_cast<long>(::syscall(SYS_gettid));
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++idleCalls;
        }
    });
    while (tid == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    long switches = 0, calls = 0;
    double seconds = 0;
    for (auto _ : state) {
        const long switchesBefore = VoluntarySwitches(tid);
        const long callsBefore = idleCalls;
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        switches += VoluntarySwitches(tid) - switchesBefore;
        calls += idleCalls - callsBefore;
    }
    // The stop flag is read only between sleeps, so join can wait up to one more sleep.
    stop = true;
    loop.join();
    state.counters["wakeups_per_s"] = static_cast<double>(switches) / seconds;
    state.counters["idle_calls_per_s"] = static_cast<double>(calls) / seconds;
}
BENCHMARK(BM_PollingLoopWakeups)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// From Wake() to the start of the idle callback, one round trip per iteration.
void BM_WakeToIdleLatency(benchmark::State& state) {
    std::mutex mutex;
    std::condition_variable called;
    long calls = 0;
    // Written by the worker thread under `mutex` and read here under the same lock.
    Clock::time_point calledAt;
    DeviceWorker worker;
    worker.SetCallbacks(
        [&](void*) {
            // The time is taken before locking, so waiting for the mutex does not add to the
            // latency.
            const auto now = Clock::now();
            std::lock_guard guard(mutex);
            calledAt = now;
            ++calls;
            called.notify_all();
        },
        {}, {});
    worker.Start(nullptr);

    std::vector<double> latencies;
    for (auto _ : state) {
        std::unique_lock guard(mutex);
        // The count is taken under the lock, so only an idle call after this round's Wake ends the
        // wait.
        const long before = calls;
        guard.unlock();
        // Let the worker go back to waiting, as it would between key strokes.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        // Taken just before Wake, so the measured span starts at the request.
        const auto wokenAt = Clock::now();
        worker.Wake();
        guard.lock();
        // The predicate covers both spurious wake-ups and a notify that arrives before the wait
        // begins.
        called.wait(guard, [&] { return calls > before; });
        // This span is what SetIterationTime reports under UseManualTime, and it is also kept in
        // microseconds for the percentiles.
        const double latency = std::chrono::duration<double>(calledAt - wokenAt).count();
        guard.unlock();
        state.SetIterationTime(latency);
        latencies.push_back(latency * 1e6);
    }
    worker.RequestStop(true);
    std::sort(latencies.begin(), latencies.end());
    // The percentile is the sorted entry at the truncated index. For example, with 5000 latencies,
    // p = 0.99 picks index 4949.
    auto percentile = [&](double p) {
        return latencies[static_cast<size_t>(p * (latencies.size() - 1))];
    };
    state.counters["p50_us"] = percentile(0.50);
    state.counters["p99_us"] = percentile(0.99);
    state.counters["max_us"] = latencies.back();
}
BENCHMARK(BM_WakeToIdleLatency)->Iterations(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keylume

BENCHMARK_MAIN();

// Time per key event through the hook: the hook procedure with the main
// window's executor and 256 assignments, and the whole pass-through path from
// a read event over the UI thread's event loop back to the written event, with
// the dispatcher start-up gives the hook (app/QtHookDispatcher).
#include <benchmark/benchmark.h>
#include <linux/input-event-codes.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "app/QtHookDispatcher.h"
#include "keys/FunctionKeyExecutor.h"
#include "keys/KeyPassOn.h"
#include "keys/KeyboardHook.h"

namespace keylume {
namespace {

using Clock = std::chrono::steady_clock;

class NullServices : public IHostServices {
  public:
    void SendKeyStroke(uint8_t, uint32_t, uint32_t, uint32_t) override {}
    void OpenPath(const char*, const char*) override {}
    void LockWorkStation() override {}
    void Sleep(uint32_t) override {}
};

class NullKeyboard : public IVirtualKeyboard {
  public:
    bool WriteKey(uint16_t, int32_t) override { return true; }
    bool WriteEvent(uint16_t, uint16_t, int32_t) override { return true; }
    bool IsKeyDown(uint16_t) const override { return false; }
    void ReleaseAllKeys() override {}
};

class BenchSource : public IKeyEventSource {
  public:
    IKeyEventHandler* handler = nullptr;
    bool Start(IKeyEventHandler& h) override {
        handler = &h;
        return true;
    }
    void Stop() override { handler = nullptr; }
};

class InlineDispatcher : public IHookDispatcher {
  public:
    void Post(std::function<void()> job) override { job(); }
};

// The main window's side: a listener that hands events to the executor.
struct ExecutorSetup : IKeyboardHookListener {
    std::mutex auxLock;
    NullServices services;
    KeyAssignmentStore store;
    AppConfig config;
    MacroLibrary macros;
    FunctionKeyExecutor executor{
        {auxLock, [] {}, [] { return true; }, services, store, config, macros}};

    ExecutorSetup() {
        // 256 assignments on codes no test key has, then one for 'A'.
        for (int i = 0; i < 256; ++i) {
            KeyAssignment a;
            a.code = 0x200 + i;
            a.type = static_cast<int32_t>(KeyAssignmentType::SingleKey);
            a.actions = {KeyAction{'B', 0, 0, {}}};
            store.records.push_back(a);
        }
        KeyAssignment a;
        a.code = 'A';
        a.type = static_cast<int32_t>(KeyAssignmentType::SingleKey);
        a.actions = {KeyAction{'B', 0, 0, {}}};
        store.records.push_back(a);
    }
    bool OnKeyboardHookEvent(int* n, WPARAM* w, LPARAM* l) override {
        return executor.OnKeyboardHookEvent(n, w, l);
    }
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& ns) {
    if (ns.empty()) return;
    std::sort(ns.begin(), ns.end());
    state.counters["p50_ns"] = ns[ns.size() / 2];
    state.counters["p99_ns"] = ns[ns.size() * 99 / 100];
}

// The hook procedure and the executor on the UI thread, per event.
// Arg 0: a key without an assignment (the whole list is walked);
// arg 1: an assigned key at the end of the list (the stroke is sent).
void BM_HookProcWithExecutor(benchmark::State& state) {
    BenchSource source;
    InlineDispatcher dispatcher;
    InstallKeyboardHook(source, dispatcher);
    ExecutorSetup setup;
    AddKeyboardHookListener(&setup);
    KBDLLHOOKSTRUCT record{state.range(0) ? uint32_t('A') : uint32_t('Z'), 0x1E, 0, 0, 0};
    std::vector<double> ns;
    ns.reserve(1 << 20);
    bool down = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        LRESULT r = KeyboardHookProc(HC_ACTION, down ? WM_KEYDOWN : WM_KEYUP, HookLParam(&record));
        const auto end = Clock::now();
        benchmark::DoNotOptimize(r);
        if (ns.size() < ns.capacity())
            ns.push_back(std::chrono::duration<double, std::nano>(end - start).count());
        down = !down;
    }
    ReportPercentiles(state, ns);
    RemoveKeyboardHookListener(&setup);
    UninstallKeyboardHook();
}
BENCHMARK(BM_HookProcWithExecutor)->Arg(0)->Arg(1);

// The UI thread: a Qt event loop with the hook's dispatcher, whose jobs are
// queued calls on an object of that thread, as in the application.
struct UiThread {
    std::thread thread;
    std::atomic<QtHookDispatcher*> dispatcher{nullptr};
    std::atomic<QEventLoop*> loop{nullptr};

    UiThread() {
        thread = std::thread([this] {
            QEventLoop eventLoop;
            QObject context;
            QtHookDispatcher d(&context);
            loop = &eventLoop;
            dispatcher = &d;
            eventLoop.exec();
            dispatcher = nullptr;
        });
        while (!dispatcher) std::this_thread::yield();
    }
    ~UiThread() {
        QEventLoop* l = loop;
        QMetaObject::invokeMethod(
            l, [l] { l->quit(); }, Qt::QueuedConnection);
        thread.join();
    }
};

// From a read key event to the written event, for a key without an
// assignment. Arg 0: the listener tells the hook nothing, so the input thread
// (this one) posts the event, the UI thread wakes in its event loop, runs the
// hook with the executor, and the input thread wakes with the verdict and
// writes it. Arg 1: the executor tells the hook its assigned keys, as the
// main window's does, and the input thread passes the event on by itself.
void BM_PassThroughLatency(benchmark::State& state) {
    UiThread ui;
    BenchSource source;
    InstallKeyboardHook(source, *ui.dispatcher);
    ExecutorSetup setup;
    QtHookDispatcher* d = ui.dispatcher;
    std::atomic<bool> added{false};
    d->Post([&] {
        AddKeyboardHookListener(&setup);
        if (state.range(0)) setup.executor.SetHookListener(&setup);
        added = true;
    });
    while (!added) std::this_thread::yield();
    NullKeyboard out;
    HeldKeys held;
    std::vector<double> ns;
    ns.reserve(1 << 18);
    int32_t value = 1;
    for (auto _ : state) {
        const RawKeyEvent event{KEY_Z, value, 0};
        const auto start = Clock::now();
        const KeyVerdict verdict = source.handler->OnKeyEvent(event);
        PassOnKeyEvent(out, held, event, verdict);
        const auto end = Clock::now();
        if (!verdict.passOn) state.SkipWithError("the event was not passed on");
        if (ns.size() < ns.capacity())
            ns.push_back(std::chrono::duration<double, std::nano>(end - start).count());
        value = 1 - value;
    }
    ReportPercentiles(state, ns);
    std::atomic<bool> removed{false};
    d->Post([&] {
        setup.executor.SetHookListener(nullptr);
        RemoveKeyboardHookListener(&setup);
        removed = true;
    });
    while (!removed) std::this_thread::yield();
    UninstallKeyboardHook();
}
BENCHMARK(BM_PassThroughLatency)->Arg(0)->Arg(1)->UseRealTime();

}  // namespace
}  // namespace keylume

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

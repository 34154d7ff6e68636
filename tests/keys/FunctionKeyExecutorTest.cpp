/*
 * Drives FunctionKeyExecutor with hand-built low-level hook events and checks what it consumes,
 * sends, opens and queues. FakeHostServices records strokes, sleeps, opens and locks, and Take()
 * hands over that log. Assignments come from the fixture's store and config, which each test fills
 * before offering keys. Queued actions play only when RunNextKeyAction is called: by the test
 * itself, by a worker thread, or by a DeviceWorker idle callback. One test runs the real hook over
 * a fake event source instead of calling the executor directly.
 */
#include "keys/FunctionKeyExecutor.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <atomic>
#include <climits>
#include <functional>
#include <future>
#include <thread>

#include "device/DeviceWorker.h"
#include "keys/KeyTable.h"
#include "keys/KeyboardHook.h"
#include "tests/keys/KeysTestDoubles.h"

namespace keylume {
namespace {

using test::FakeHostServices;
using test::Stroke;

constexpr int32_t kKeyF = 'F';
// Extra info carried by every stroke the executor sends; an incoming event that carries it is
// passed on, not handled again.
constexpr uint32_t kMarker = kSynthesisedStrokeMarker;

// In these helpers the second field of a KeyAction is 0 for a press and 1 for a release. The third
// is the delay the player sleeps after the action.
KeyAction Press(int32_t code, int32_t delay = 0) {
    return {code, 0, delay, {}};
}
KeyAction Release(int32_t code, int32_t delay = 0) {
    return {code, 1, delay, {}};
}

KeyAssignment Assign(int32_t code, KeyAssignmentType type, std::vector<KeyAction> actions,
                     int32_t repeat = 1) {
    KeyAssignment a;
    a.code = code;
    a.type = static_cast<int32_t>(type);
    a.repeat = repeat;
    a.actions = std::move(actions);
    return a;
}

// The stroke the executor is expected to send: the key, its scan code as MapVirtualKey gives it,
// the flags and the marker.
Stroke Down(uint8_t vk, uint32_t flags = 0) {
    return {vk, MapVirtualKey(vk, MAPVK_VK_TO_VSC), flags, kMarker};
}
Stroke Up(uint8_t vk, uint32_t flags = 0) {
    return Down(vk, flags | KEYEVENTF_KEYUP);
}

// Stands in for the key-assignment dialog: it consumes every event it is offered and counts them.
struct Dialog : IKeyboardHookListener {
    int calls = 0;
    bool OnKeyboardHookEvent(int*, WPARAM*, LPARAM*) override {
        ++calls;
        return true;
    }
};

class FunctionKeyExecutorTest : public ::testing::Test {
  protected:
    // Offers one event for the key `vk` to the executor; true when consumed.
    bool Key(WPARAM message, uint32_t vk = kKeyF, uint32_t flags = 0, uint32_t extra = 0,
             uint32_t scanCode = 0) {
        // Fields in order: key, scan code, flags, time 0, extra info. The hook code is HC_ACTION
        // so the executor treats the event as a real one.
        KBDLLHOOKSTRUCT e{vk, scanCode, flags, 0, extra};
        int code = HC_ACTION;
        LPARAM l = HookLParam(&e);
        return executor.OnKeyboardHookEvent(&code, &message, &l);
    }
    // Plays every queued action on the test thread, one RunNextKeyAction at a time.
    void PlayAll() {
        while (executor.QueuedActionCount() > 0) executor.RunNextKeyAction();
    }

    std::mutex auxLock;
    // wakes counts the executor's wake-up callback; keyboardOpen is what its keyboard-open check
    // returns.
    std::atomic<int> wakes = 0;
    bool keyboardOpen = true;
    FakeHostServices services;
    KeyAssignmentStore store;
    AppConfig config;
    MacroLibrary macros;
    FunctionKeyExecutor executor{{auxLock, [this] { ++wakes; }, [this] { return keyboardOpen; },
                                  services, store, config, macros}};
};

TEST_F(FunctionKeyExecutorTest, MarkedInjectedAndUnassignedEventsPassOn) {
    store.records = {Assign(kKeyF, KeyAssignmentType::SingleKey, {Press('B')})};
    EXPECT_FALSE(Key(WM_KEYDOWN, kKeyF, LLKHF_INJECTED));
    EXPECT_FALSE(Key(WM_KEYDOWN, kKeyF, 0, kMarker));
    EXPECT_FALSE(Key(WM_KEYDOWN, 'G'));
    // With LLKHF_EXTENDED the event names another key, so the assignment of F does not match.
    EXPECT_FALSE(Key(WM_KEYDOWN, kKeyF, LLKHF_EXTENDED));  // another key code: 0x146
    EXPECT_TRUE(services.Take().strokes.empty());
}

TEST_F(FunctionKeyExecutorTest, DisconnectedKeyboardLeavesKeysAloneButNotTheRecordingDialog) {
    store.records = {Assign(kKeyF, KeyAssignmentType::SingleKey, {Press('B')})};
    keyboardOpen = false;
    // With the keyboard reported closed, an assigned key is passed on untouched.
    EXPECT_FALSE(Key(WM_KEYDOWN));

    Dialog dialog;
    executor.SetKeyAssignmentDialog(&dialog);
    EXPECT_FALSE(Key(WM_KEYDOWN));  // not recording, type Macro: not the dialog's
    macros.recording = true;
    EXPECT_TRUE(Key(WM_KEYDOWN));
    macros.recording = false;
    macros.type = static_cast<int32_t>(KeyAssignmentType::SingleKey);
    // A dialog whose type is not Macro receives events even while not recording.
    EXPECT_TRUE(Key(WM_KEYUP));
    EXPECT_EQ(dialog.calls, 2);
    executor.SetKeyAssignmentDialog(nullptr);
    EXPECT_FALSE(Key(WM_KEYUP));
}

TEST_F(FunctionKeyExecutorTest, MacroQueuesItsActionsRepeatTimesOnRelease) {
    store.records = {Assign(kKeyF, KeyAssignmentType::Macro, {Press('X', 5), Release('X', 7)}, 3)};
    // A macro does nothing on press; its actions are queued on release.
    EXPECT_TRUE(Key(WM_KEYDOWN));
    EXPECT_EQ(executor.QueuedActionCount(), 0u);
    EXPECT_TRUE(Key(WM_SYSKEYUP));
    // Two actions times repeat 3 gives 6 queued actions, with one wake of the player. WM_SYSKEYUP
    // counts as a release.
    EXPECT_EQ(executor.QueuedActionCount(), 6u);
    EXPECT_EQ(wakes, 1);

    PlayAll();
    FakeHostServices::Log log = services.Take();
    EXPECT_EQ(log.strokes,
              (std::vector<Stroke>{Down('X'), Up('X'), Down('X'), Up('X'), Down('X'), Up('X')}));
    // Each stroke is followed by its own delay: 5 after the press, 7 after the release.
    EXPECT_EQ(log.sleeps, (std::vector<uint32_t>{5, 7, 5, 7, 5, 7}));

    store.records[0].repeat = 0;
    // With repeat 0 the release is still consumed but nothing is queued.
    EXPECT_TRUE(Key(WM_KEYUP));
    EXPECT_EQ(executor.QueuedActionCount(), 0u);

    // A repeat count from a hand-edited file is bounded by the queue's limit.
    store.records[0].repeat = INT32_MAX;
    EXPECT_TRUE(Key(WM_KEYUP));
    // The repeat times the action count far exceeds the limit, so exactly kMaxQueuedActions are
    // queued.
    EXPECT_EQ(executor.QueuedActionCount(), FunctionKeyExecutor::kMaxQueuedActions);
}

TEST_F(FunctionKeyExecutorTest, SingleKeyAndPlainFunctionSendTheirStrokeAtOnce) {
    for (auto type : {KeyAssignmentType::SingleKey, KeyAssignmentType::Function}) {
        store.records = {Assign(kKeyF, type, {Press(0xAD)})};  // VK_VOLUME_MUTE
        EXPECT_TRUE(Key(WM_KEYDOWN));
        // Each autorepeat press sends the stroke again.
        EXPECT_TRUE(Key(WM_KEYDOWN));  // autorepeat
        EXPECT_TRUE(Key(WM_KEYUP));
        EXPECT_TRUE(Key(0x200));  // another message: swallowed, no stroke
        EXPECT_EQ(services.Take().strokes, (std::vector<Stroke>{Down(0xAD), Down(0xAD), Up(0xAD)}));
        EXPECT_EQ(executor.QueuedActionCount(), 0u);
    }
    // A scan code with bit 0x200 is swallowed without a stroke.
    store.records = {Assign(kKeyF, KeyAssignmentType::SingleKey, {Press('B')})};
    // The event is consumed because F is assigned, but no stroke is sent.
    EXPECT_TRUE(Key(WM_KEYDOWN, kKeyF, 0, 0, 0x221));
    EXPECT_TRUE(services.Take().strokes.empty());
    // Releasing VK_SHIFT also releases the generic Shift.
    store.records = {Assign(0x10, KeyAssignmentType::SingleKey, {Press('B')})};
    EXPECT_TRUE(Key(WM_KEYUP, 0x10));
    // The assigned stroke's release comes first, then the release of 0x10 itself.
    EXPECT_EQ(services.Take().strokes, (std::vector<Stroke>{Up('B'), Up(0x10)}));
}

TEST_F(FunctionKeyExecutorTest, LaunchStartsOncePerPressWithNullForEmptyTexts) {
    // Each entry holds a name, the code an action refers to, a path and a text. An empty path or
    // text reaches the open call as nullopt.
    config.functionKeys = {{"calc", 10001, "/usr/bin/calc", ""}, {"web", 10002, "", "x"}};
    store.records = {Assign(kKeyF, KeyAssignmentType::Function, {Press(10001)}),
                     Assign('G', KeyAssignmentType::Function, {Press(10002)})};
    for (int press = 0; press < 2; ++press) {
        EXPECT_TRUE(Key(WM_KEYDOWN));
        EXPECT_TRUE(Key(WM_KEYDOWN));  // autorepeat of the held key
        EXPECT_TRUE(Key(WM_KEYUP));
    }
    EXPECT_TRUE(Key(WM_KEYDOWN, 'G'));
    FakeHostServices::Log log = services.Take();
    using Open = FakeHostServices::Open;
    // Two presses of F give two opens, and their autorepeats give none. One press of G opens only
    // its text.
    EXPECT_EQ(log.opens, (std::vector<Open>{{"/usr/bin/calc", std::nullopt},
                                            {"/usr/bin/calc", std::nullopt},
                                            {std::nullopt, "x"}}));
    EXPECT_TRUE(log.strokes.empty());
}

// Through the hook: a press whose release never reached the executor (its
// verdict timed out, or its keyboard went away while the key was held) starts
// the program again; an autorepeat still does not.
TEST_F(FunctionKeyExecutorTest, LaunchKeyStartsAgainAfterAMissedRelease) {
    config.functionKeys = {{"calc", 10001, "/usr/bin/calc", ""}};
    store.records = {Assign(kKeyF, KeyAssignmentType::Function, {Press(10001)})};
    test::FakeKeyEventSource source;
    test::ManualDispatcher ui;
    // The fake source feeds events through the real hook. The ManualDispatcher runs UI jobs only
    // when RunPending is called, and a verdict waits at most 200 ms.
    ASSERT_TRUE(InstallKeyboardHook(source, ui, std::chrono::milliseconds(200)));
    struct Delegate : IKeyboardHookListener {
        FunctionKeyExecutor& executor;
        explicit Delegate(FunctionKeyExecutor& e) : executor(e) {}
        bool OnKeyboardHookEvent(int* n, WPARAM* w, LPARAM* l) override {
            return executor.OnKeyboardHookEvent(n, w, l);
        }
    } listener(executor);
    AddKeyboardHookListener(&listener);
    // An event of F that the UI thread answers.
    auto feed = [&](int32_t value) {
        // Feed blocks until the UI thread answers, so it runs on another thread while this one
        // pumps the dispatcher.
        auto verdict = std::async(std::launch::async, [&] { return source.Feed(KEY_F, value); });
        while (verdict.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            ui.RunPending();
        return verdict.get();
    };
    struct Case {
        const char* missed;
        std::function<void()> release;
    };
    for (const Case& c : {Case{"release timed out",
                               [&] {
                                   source.Feed(KEY_F, 0);  // nobody runs the UI thread
                                   ui.RunPending();        // too late: nothing happens
                               }},
                          Case{"keyboard went away", [] {}}}) {
        SCOPED_TRACE(c.missed);
        EXPECT_FALSE(feed(1).passOn);
        EXPECT_FALSE(feed(2).passOn);  // autorepeat
        c.release();
        EXPECT_FALSE(feed(1).passOn);
        EXPECT_FALSE(feed(0).passOn);
        // Per case: the first press opens, the autorepeat does not, and the press after the missed
        // release opens again.
        EXPECT_EQ(services.Take().opens.size(), 2u);
    }
    RemoveKeyboardHookListener(&listener);
    UninstallKeyboardHook();
}

TEST_F(FunctionKeyExecutorTest, UnhandledAssignmentFallsThroughToTheNextOfTheSameKey) {
    config.functionKeys = {{"calc", 10001, "/usr/bin/calc", ""}};
    // Records of the same key are tried in order. The first four do not handle the key: a function
    // code with no config entry, two empty action lists, and an unknown type 7. The last one, B,
    // does.
    store.records = {Assign(kKeyF, KeyAssignmentType::Function, {Press(10009)}),  // no entry
                     Assign(kKeyF, KeyAssignmentType::SingleKey, {}),
                     Assign(kKeyF, KeyAssignmentType::Function, {}),
                     Assign(kKeyF, static_cast<KeyAssignmentType>(7), {Press('Q')}),
                     Assign(kKeyF, KeyAssignmentType::SingleKey, {Press('B')})};
    EXPECT_TRUE(Key(WM_KEYDOWN));
    EXPECT_EQ(services.Take().strokes, (std::vector<Stroke>{Down('B')}));
    store.records.pop_back();
    // Without the B record no record of F handles it, so the event is passed on.
    EXPECT_FALSE(Key(WM_KEYDOWN));
}

TEST_F(FunctionKeyExecutorTest, HeldCombinationQueuesItsPressesOnlyWhenTheLastHasPlayed) {
    const int32_t ctrl = 0x11, c = 'C';
    store.records = {Assign(kKeyF, KeyAssignmentType::Combination,
                            {Press(ctrl), Press(c, 10), Release(c), Release(ctrl)})};
    EXPECT_TRUE(Key(WM_KEYDOWN));
    // The press queues only the two press actions, Ctrl and C.
    EXPECT_EQ(executor.QueuedActionCount(), 2u);
    EXPECT_TRUE(Key(WM_KEYDOWN));  // the press still waits: nothing more
    EXPECT_EQ(executor.QueuedActionCount(), 2u);
    PlayAll();
    EXPECT_TRUE(Key(WM_KEYDOWN));  // drained: pressed again
    EXPECT_EQ(executor.QueuedActionCount(), 2u);
    EXPECT_TRUE(Key(WM_KEYUP));
    // The release queues the two release actions behind the presses, making four.
    EXPECT_EQ(executor.QueuedActionCount(), 4u);
    EXPECT_TRUE(Key(WM_KEYDOWN));  // after a release, a new press always queues
    EXPECT_EQ(executor.QueuedActionCount(), 6u);
    EXPECT_TRUE(Key(0x200));
    // An unknown message is consumed and queues nothing.
    EXPECT_EQ(executor.QueuedActionCount(), 6u);
    PlayAll();
    // First press: Ctrl, C. Press after draining: Ctrl, C. Release: C, Ctrl. Final press: Ctrl, C.
    EXPECT_EQ(services.Take().strokes,
              (std::vector<Stroke>{Down(ctrl), Down(c), Down(ctrl), Down(c), Up(c), Up(ctrl),
                                   Down(ctrl), Down(c)}));
}

TEST_F(FunctionKeyExecutorTest, PlayerLocksWithoutDelayAndMarksWindowsKeysExtended) {
    store.records = {
        Assign(kKeyF, KeyAssignmentType::Macro,
               {Press(kLockSessionCode, 500), Press(91, 3), Release(92), Press(10001, 4)})};
    // A macro queues on release; the first played action is the session lock.
    EXPECT_TRUE(Key(WM_KEYUP));
    executor.RunNextKeyAction();
    FakeHostServices::Log log = services.Take();
    EXPECT_EQ(log.locks, 1);
    // The lock's 500 delay is not slept.
    EXPECT_TRUE(log.sleeps.empty());
    PlayAll();
    log = services.Take();
    // A host-function code names no key: no stroke, only its delay.
    EXPECT_EQ(log.strokes, (std::vector<Stroke>{Down(91, KEYEVENTF_EXTENDEDKEY),
                                                Up(92, KEYEVENTF_EXTENDEDKEY)}));
    // Only the delays 3 and 4 appear; the release of 92 has delay 0 and leaves no sleep in the
    // log.
    EXPECT_EQ(log.sleeps, (std::vector<uint32_t>{3, 4}));
    executor.RunNextKeyAction();  // empty queue: nothing
    EXPECT_TRUE(services.Take().strokes.empty());
}

// The worker plays while the UI thread queues; run under ThreadSanitizer too.
TEST_F(FunctionKeyExecutorTest, QueueIsSharedSafelyWithTheWorker) {
    // Each press and release pair queues 2 actions times repeat 2 = 4 strokes. Over 200 pairs that
    // is 800 strokes, all played by the worker while presses keep queuing.
    store.records = {Assign(kKeyF, KeyAssignmentType::Macro, {Press('X'), Release('X')}, 2)};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop) executor.RunNextKeyAction();
    });
    for (int i = 0; i < 200; ++i) {
        Key(WM_KEYDOWN);
        Key(WM_KEYUP);
    }
    while (executor.QueuedActionCount() > 0) std::this_thread::yield();
    stop = true;
    worker.join();
    EXPECT_EQ(services.Take().strokes.size(), 800u);
}

// The program's arrangement: the worker, which sleeps while it has nothing to
// do, plays the queue as its idle callback, woken only by the executor. Every
// queued action must play, not just the one the wake-up of the queuing asked for.
TEST(KeyActionPlayer, WorkerPlaysTheWholeQueueAndStopsAtAnActionBoundary) {
    DeviceWorker worker;
    FakeHostServices services;
    KeyAssignmentStore store;
    store.records = {Assign(kKeyF, KeyAssignmentType::Macro,
                            {Press('X', 1), Release('X', 1), {11111, 0, 3000, {}}}, 3)};
    AppConfig config;
    MacroLibrary macros;
    FunctionKeyExecutor executor{{worker.auxLock, [&] { worker.Wake(); }, [] { return true; },
                                  services, store, config, macros}};
    // The worker calls RunNextKeyAction with the executor as its idle callback, and the executor's
    // wake callback wakes the worker.
    worker.SetCallbacks([](void* e) { RunNextKeyAction(e); }, {}, {});
    ASSERT_EQ(worker.Start(&executor), 0);

    const auto offer = [&](WPARAM message) {
        KBDLLHOOKSTRUCT e{kKeyF, 0, 0, 0, 0};
        int code = HC_ACTION;
        LPARAM l = HookLParam(&e);
        return executor.OnKeyboardHookEvent(&code, &message, &l);
    };
    offer(WM_KEYDOWN);
    offer(WM_KEYUP);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits up to 10 s for the worker to empty the queue it was woken for.
    while (executor.QueuedActionCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(executor.QueuedActionCount(), 0u) << "the player stopped with actions queued";
    const FakeHostServices::Log played = services.Take();
    EXPECT_EQ(played.strokes.size(), 6u);
    EXPECT_EQ(played.locks, 3);
    // The lock waits for no delay; key actions wait for theirs.
    EXPECT_EQ(played.sleeps, (std::vector<uint32_t>{1, 1, 1, 1, 1, 1}));

    // A stop during a long macro ends it after the action being played.
    std::promise<void> firstPlayed;
    std::atomic<int> playing{0};
    struct SlowServices : FakeHostServices {
        std::function<void()> onSleep;
        // Each sleep takes 50 ms more, so the 100-action macro is still playing when the stop
        // comes.
        void Sleep(uint32_t ms) override {
            FakeHostServices::Sleep(ms);
            onSleep();
        }
    } slow;
    slow.onSleep = [&] {
        // Signals once, after the first action has played and slept.
        if (playing++ == 0) firstPlayed.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    DeviceWorker stopping;
    store.records = {Assign(kKeyF, KeyAssignmentType::Macro, {Press('X', 5), Release('X', 5)}, 50)};
    FunctionKeyExecutor long_{{stopping.auxLock, [&] { stopping.Wake(); }, [] { return true; },
                               slow, store, config, macros}};
    stopping.SetCallbacks([](void* e) { RunNextKeyAction(e); }, {}, {});
    ASSERT_EQ(stopping.Start(&long_), 0);
    KBDLLHOOKSTRUCT e{kKeyF, 0, 0, 0, 0};
    int code = HC_ACTION;
    WPARAM up = WM_KEYUP;
    LPARAM l = HookLParam(&e);
    long_.OnKeyboardHookEvent(&code, &up, &l);
    firstPlayed.get_future().wait();
    // The checks below read the log and the queue right after this call. They assume no action
    // plays once it returns.
    stopping.RequestStop(true);
    const FakeHostServices::Log cut = slow.Take();
    // Each played action logged both its stroke and its sleep, so the stop fell between actions.
    EXPECT_EQ(cut.strokes.size(), cut.sleeps.size()) << "a stroke was played without its delay";
    EXPECT_LT(cut.strokes.size(), 100u);
    // The actions not played are still queued: 100 minus the strokes played.
    EXPECT_EQ(long_.QueuedActionCount(), 100u - cut.strokes.size());
}

}  // namespace
}  // namespace keylume

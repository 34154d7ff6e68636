#include "keys/KeyboardHook.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "tests/keys/KeysTestDoubles.h"

namespace keylume {
namespace {

using test::FakeKeyEventSource;
using test::ManualDispatcher;

struct Listener : IKeyboardHookListener {
    bool consume = false;
    std::function<void(int*, WPARAM*, LPARAM*)> change;
    std::vector<std::tuple<int*, WPARAM*, LPARAM*>> calls;
    int lastCode = 0;

    bool OnKeyboardHookEvent(int* nCode, WPARAM* wParam, LPARAM* lParam) override {
        calls.emplace_back(nCode, wParam, lParam);
        lastCode = *nCode;
        if (change) change(nCode, wParam, lParam);
        return consume;
    }
};

class KeyboardHookTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (!IsKeyboardHookInstalled()) InstallKeyboardHook(source, dispatcher);
        for (Listener* l : {&first, &second}) RemoveKeyboardHookListener(l);
        UninstallKeyboardHook();
    }
    // A long time-out unless a test is about it: a loaded machine must not
    // turn a slow verdict into a pass-on.
    void Install(std::chrono::milliseconds timeout = std::chrono::minutes(1)) {
        ASSERT_TRUE(InstallKeyboardHook(source, dispatcher, timeout));
    }

    FakeKeyEventSource source;
    ManualDispatcher dispatcher;
    Listener first, second;
};

TEST_F(KeyboardHookTest, InstallTwiceKeepsOneHookAndUninstallStopsTheSource) {
    EXPECT_FALSE(IsKeyboardHookInstalled());
    EXPECT_FALSE(UninstallKeyboardHook());
    Install();
    Install();
    EXPECT_EQ(source.starts, 1);
    EXPECT_TRUE(IsKeyboardHookInstalled());
    EXPECT_TRUE(UninstallKeyboardHook());
    EXPECT_EQ(source.stops, 1);
    EXPECT_FALSE(IsKeyboardHookInstalled());
}

TEST_F(KeyboardHookTest, FailedSourceLeavesNoHookAndRefusesListeners) {
    source.startResult = false;
    EXPECT_FALSE(InstallKeyboardHook(source, dispatcher));
    EXPECT_FALSE(IsKeyboardHookInstalled());
    EXPECT_FALSE(AddKeyboardHookListener(&first));
    source.startResult = true;
}

TEST_F(KeyboardHookTest, ListenerAddedBeforeInstallNeverSeesEvents) {
    EXPECT_FALSE(AddKeyboardHookListener(&first));
    EXPECT_FALSE(RemoveKeyboardHookListener(&first));
    Install();
    KBDLLHOOKSTRUCT record;
    EXPECT_EQ(KeyboardHookProc(HC_ACTION, WM_KEYDOWN, HookLParam(&record)), 0);
    EXPECT_TRUE(first.calls.empty());
}

TEST_F(KeyboardHookTest, ListListsEachListenerOnceAndRefusesNull) {
    Install();
    EXPECT_FALSE(AddKeyboardHookListener(nullptr));
    EXPECT_FALSE(RemoveKeyboardHookListener(nullptr));
    EXPECT_TRUE(AddKeyboardHookListener(&first));
    EXPECT_TRUE(AddKeyboardHookListener(&first));
    KBDLLHOOKSTRUCT record;
    KeyboardHookProc(HC_ACTION, WM_KEYDOWN, HookLParam(&record));
    EXPECT_EQ(first.calls.size(), 1u);

    EXPECT_TRUE(RemoveKeyboardHookListener(&second));  // not listed: no error
    EXPECT_TRUE(RemoveKeyboardHookListener(&first));
    KeyboardHookProc(HC_ACTION, WM_KEYDOWN, HookLParam(&record));
    EXPECT_EQ(first.calls.size(), 1u);
}

TEST_F(KeyboardHookTest, WalkStopsAtTheFirstListenerThatConsumes) {
    struct Case {
        bool firstConsumes, secondConsumes;
        size_t secondCalls;
        LRESULT result;
    };
    for (const Case& c :
         {Case{true, false, 0, 1}, Case{false, true, 1, 1}, Case{false, false, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.firstConsumes << c.secondConsumes);
        Install();
        AddKeyboardHookListener(&first);
        AddKeyboardHookListener(&second);
        first.consume = c.firstConsumes;
        second.consume = c.secondConsumes;
        first.calls.clear();
        second.calls.clear();
        KBDLLHOOKSTRUCT record;
        // Negative codes are offered too: the listeners filter.
        EXPECT_EQ(KeyboardHookProc(-1, WM_KEYUP, HookLParam(&record)), c.result);
        ASSERT_EQ(first.calls.size(), 1u);
        ASSERT_EQ(second.calls.size(), c.secondCalls);
        if (c.secondCalls) {
            EXPECT_EQ(second.calls[0], first.calls[0]);  // the same three pointers
        }
        EXPECT_EQ(first.lastCode, -1);
        TearDown();
    }
}

// Events from the source: the listeners' verdict decides what is written.
TEST_F(KeyboardHookTest, SourceEventReachesListenersAndComesBackAsVerdict) {
    Install();
    AddKeyboardHookListener(&first);
    KBDLLHOOKSTRUCT seen;
    WPARAM seenMessage = 0;
    first.change = [&](int*, WPARAM* w, LPARAM* l) {
        seen = *HookEventRecord(*l);
        seenMessage = *w;
    };
    auto feed = [&](uint16_t code, int32_t value) {
        auto verdict =
            std::async(std::launch::async, [&] { return source.Feed(code, value, 1234); });
        while (verdict.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            dispatcher.RunPending();
        return verdict.get();
    };

    EXPECT_EQ(feed(KEY_A, 1), (KeyVerdict{true, KEY_A, 1}));
    EXPECT_EQ(seen.vkCode, 'A');
    EXPECT_EQ(seen.scanCode, 0x1Eu);
    EXPECT_EQ(seen.time, 1234u);
    EXPECT_EQ(seenMessage, WM_KEYDOWN);
    EXPECT_EQ(feed(KEY_A, 2), (KeyVerdict{true, KEY_A, 2}));  // autorepeat stays autorepeat

    first.consume = true;
    EXPECT_EQ(feed(KEY_A, 0), (KeyVerdict{false, 0, 0}));

    // A listener that rewrites the event passes on what it left.
    first.consume = false;
    first.change = [](int*, WPARAM* w, LPARAM* l) {
        HookEventRecord(*l)->vkCode = 0x26;  // VK_UP
        HookEventRecord(*l)->flags |= LLKHF_EXTENDED;
        *w = WM_KEYUP;
    };
    EXPECT_EQ(feed(KEY_B, 1), (KeyVerdict{true, KEY_UP, 0}));

    // Keys the table lacks pass on without a hook call.
    first.calls.clear();
    EXPECT_EQ(source.Feed(KEY_BRIGHTNESSUP, 1), (KeyVerdict{true, KEY_BRIGHTNESSUP, 1}));
    EXPECT_EQ(dispatcher.Pending(), 0u);
}

TEST_F(KeyboardHookTest, BlockedUiThreadTimesOutAndTheLateCallDoesNothing) {
    Install(std::chrono::milliseconds(30));
    AddKeyboardHookListener(&first);
    first.consume = true;
    // Nobody runs the dispatcher: each event passes on unchanged, in order.
    std::vector<KeyVerdict> verdicts;
    std::thread input([&] {
        for (auto [code, value] : {std::pair{KEY_A, 1}, {KEY_A, 0}, {KEY_B, 1}})
            verdicts.push_back(source.Feed(code, value));
    });
    input.join();
    EXPECT_EQ(verdicts,
              (std::vector<KeyVerdict>{{true, KEY_A, 1}, {true, KEY_A, 0}, {true, KEY_B, 1}}));
    // When the UI thread wakes up, the given-up calls do not reach the listener.
    EXPECT_EQ(dispatcher.RunPending(), 3u);
    EXPECT_TRUE(first.calls.empty());
}

// A call the UI thread has started before the time-out has its verdict
// taken, however late: the listener may have acted on the key already, and
// passing the key on as well would make the press take effect twice.
TEST_F(KeyboardHookTest, CallStartedBeforeTheTimeOutDecidesAlone) {
    struct Case {
        bool consume;
        KeyVerdict verdict;
    };
    for (const Case& c : {Case{true, {false, 0, 0}}, Case{false, {true, KEY_A, 1}}}) {
        SCOPED_TRACE(c.consume);
        Install(std::chrono::milliseconds(100));
        AddKeyboardHookListener(&first);
        first.calls.clear();
        first.consume = c.consume;
        first.change = [](int*, WPARAM*, LPARAM*) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        };
        auto verdict = std::async(std::launch::async, [&] { return source.Feed(KEY_A, 1); });
        while (dispatcher.Pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        dispatcher.RunPending();
        EXPECT_EQ(verdict.get(), c.verdict);
        EXPECT_EQ(first.calls.size(), 1u);
        TearDown();
    }
}

TEST_F(KeyboardHookTest, EventsWaitForTheirVerdictInTurn) {
    Install();
    AddKeyboardHookListener(&first);
    std::vector<uint32_t> order;
    first.change = [&](int*, WPARAM*, LPARAM* l) { order.push_back(HookEventRecord(*l)->vkCode); };
    std::atomic<int> done{0};
    std::thread input([&] {
        for (uint16_t code : {KEY_Q, KEY_W, KEY_E}) {
            source.Feed(code, 1);
            ++done;
        }
    });
    while (done < 3) {
        // At most one event is ever waiting: the next is read after the verdict.
        EXPECT_LE(dispatcher.Pending(), 1u);
        dispatcher.RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    input.join();
    EXPECT_EQ(order, (std::vector<uint32_t>{'Q', 'W', 'E'}));
}

TEST_F(KeyboardHookTest, UninstallReleasesAWaitingInputThread) {
    Install(std::chrono::hours(1));
    AddKeyboardHookListener(&first);  // an event it may want waits for the UI thread
    std::promise<KeyVerdict> verdict;
    std::thread input([&] { verdict.set_value(source.Feed(KEY_A, 1)); });
    while (dispatcher.Pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    IKeyEventHandler* handler = source.handler;
    handler->Shutdown();
    input.join();
    EXPECT_EQ(verdict.get_future().get(), (KeyVerdict{true, KEY_A, 1}));
}

}  // namespace
}  // namespace keylume

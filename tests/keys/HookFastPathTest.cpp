// The input thread gives its own verdict on events no listener wants, without
// the round trip to the UI thread. That verdict must be the one the UI
// thread's hook call would have given: random event streams, assignment
// tables and dialog states run through two worlds, one where the executor
// tells the hook its interest and one where every event goes over the UI
// thread, and everything seen from outside must be the same.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <random>
#include <vector>

#include "keys/FunctionKeyExecutor.h"
#include "keys/KeyTable.h"
#include "keys/KeyboardHook.h"
#include "tests/keys/KeysTestDoubles.h"

namespace keylume {
namespace {

using test::FakeHostServices;
using test::FakeKeyEventSource;
using test::InlineDispatcher;

// Keys of every kind: letters, modifiers (Alt makes system-key messages),
// extended keys, keypad keys, a media key.
const std::vector<uint16_t> kKeys = {KEY_A,         KEY_B,        KEY_F,        KEY_F2,
                                     KEY_LEFTSHIFT, KEY_LEFTALT,  KEY_LEFTCTRL, KEY_RIGHTCTRL,
                                     KEY_ENTER,     KEY_KPENTER,  KEY_KP5,      KEY_PLAYPAUSE,
                                     KEY_LEFTMETA,  KEY_RIGHTALT, KEY_DELETE,   KEY_ESC};

int32_t KeyCodeOf(uint16_t evdevCode) {
    const KeyTableEntry* key = FindKeyByEvdevCode(evdevCode);
    return key ? key->vkCode + (key->extended ? 0x100 : 0) : -1;
}

// A dialog that takes the events of keys with an odd virtual-key code.
struct RecordingDialog : IKeyboardHookListener {
    std::vector<std::pair<WPARAM, uint32_t>> seen;
    bool OnKeyboardHookEvent(int*, WPARAM* w, LPARAM* l) override {
        const uint32_t vk = HookEventRecord(*l)->vkCode;
        seen.emplace_back(*w, vk);
        return vk % 2 == 1;
    }
};

// Everything the outside sees of one run.
struct Outcome {
    std::vector<KeyVerdict> verdicts;
    std::vector<test::Stroke> strokes;
    std::vector<FakeHostServices::Open> opens;
    size_t queued = 0;
    std::vector<std::pair<WPARAM, uint32_t>> dialogSaw;
    int listenerCalls = 0;
};

KeyAssignment RandomAssignment(std::mt19937& random) {
    KeyAssignment a;
    // Now and then a code no key has (a hand-edited record.xml).
    const int32_t outside[] = {-1, 0x200, 0x241, 0x7FFFFFFF};
    a.code = random() % 8 == 0 ? outside[random() % 4] : KeyCodeOf(kKeys[random() % kKeys.size()]);
    a.type = static_cast<int32_t>(random() % 5);  // 4: a type nobody carries out
    a.repeat = static_cast<int32_t>(random() % 3);
    const int32_t codes[] = {'X', 'Y', 0xB3, 16, 10001, 10099, 11111};
    for (uint32_t n = random() % 3; n > 0; --n)
        a.actions.push_back({codes[random() % 7], static_cast<int32_t>(random() % 2), 0, {}});
    return a;
}

Outcome RunWorld(uint32_t seed, bool tellInterest) {
    std::mt19937 random(seed);
    FakeKeyEventSource source;
    InlineDispatcher dispatcher;
    std::mutex queueLock;
    FakeHostServices services;
    KeyAssignmentStore store;
    AppConfig config;
    config.functionKeys = {{"Launch", 10001, "/bin/true", ""}};
    MacroLibrary macros;
    FunctionKeyExecutor executor{
        {queueLock, [] {}, [] { return true; }, services, store, config, macros}};
    Outcome outcome;
    struct Listener : IKeyboardHookListener {
        FunctionKeyExecutor* executor;
        int* calls;
        bool OnKeyboardHookEvent(int* n, WPARAM* w, LPARAM* l) override {
            ++*calls;
            return executor->OnKeyboardHookEvent(n, w, l);
        }
    } listener;
    listener.executor = &executor;
    listener.calls = &outcome.listenerCalls;
    RecordingDialog dialog;

    EXPECT_TRUE(InstallKeyboardHook(source, dispatcher));
    AddKeyboardHookListener(&listener);
    if (tellInterest) {
        store.changed = [&] { executor.AssignmentsChanged(); };
        executor.SetHookListener(&listener);
    }
    for (int i = random() % 6; i > 0; --i) UpsertKeyAssignment(store, RandomAssignment(random));

    for (int step = 0; step < 400; ++step) {
        const uint32_t what = random() % 100;
        if (what < 4) {
            UpsertKeyAssignment(store, RandomAssignment(random));
        } else if (what < 7 && !store.records.empty()) {
            RemoveKeyAssignment(store, store.records[random() % store.records.size()].code);
        } else if (what < 10) {
            macros.type = static_cast<int32_t>(random() % 4);
            macros.recording = random() % 2;
            executor.SetKeyAssignmentDialog(executor.KeyAssignmentDialog() ? nullptr : &dialog);
        } else {
            const uint16_t key = kKeys[random() % kKeys.size()];
            outcome.verdicts.push_back(source.Feed(key, static_cast<int32_t>(random() % 3)));
        }
    }
    const FakeHostServices::Log log = services.Take();
    outcome.strokes = log.strokes;
    outcome.opens = log.opens;
    outcome.queued = executor.QueuedActionCount();
    outcome.dialogSaw = dialog.seen;
    executor.SetHookListener(nullptr);
    RemoveKeyboardHookListener(&listener);
    UninstallKeyboardHook();
    return outcome;
}

TEST(HookFastPath, VerdictsEqualThoseOfTheUiThread) {
    int fastEvents = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        const Outcome fast = RunWorld(seed, true);
        const Outcome slow = RunWorld(seed, false);
        ASSERT_EQ(fast.verdicts, slow.verdicts) << "seed " << seed;
        ASSERT_EQ(fast.strokes, slow.strokes) << "seed " << seed;
        ASSERT_EQ(fast.opens, slow.opens) << "seed " << seed;
        ASSERT_EQ(fast.queued, slow.queued) << "seed " << seed;
        ASSERT_EQ(fast.dialogSaw, slow.dialogSaw) << "seed " << seed;
        fastEvents += slow.listenerCalls - fast.listenerCalls;
    }
    EXPECT_GT(fastEvents, 0) << "no event took the input thread's own verdict";
}

// What decides the input thread's verdict: the union of the registered
// listeners' interests, and every event for a listener that told none.
TEST(HookFastPath, InterestIsTheUnionOfTheRegisteredListeners) {
    FakeKeyEventSource source;
    InlineDispatcher dispatcher;
    ASSERT_TRUE(InstallKeyboardHook(source, dispatcher));
    struct Counting : IKeyboardHookListener {
        int calls = 0;
        bool OnKeyboardHookEvent(int*, WPARAM*, LPARAM*) override {
            ++calls;
            return false;
        }
    } first, second;
    const auto offered = [&](uint16_t key) {
        const int before = first.calls;
        source.Feed(key, 1);
        return first.calls > before;
    };
    EXPECT_FALSE(SetKeyboardHookListenerInterest(&first, HookKeyInterest::None()))
        << "a listener not registered";
    AddKeyboardHookListener(&first);
    EXPECT_TRUE(offered(KEY_A)) << "told nothing: every event";
    HookKeyInterest onlyB = HookKeyInterest::None();
    onlyB.Add('B');
    ASSERT_TRUE(SetKeyboardHookListenerInterest(&first, onlyB));
    EXPECT_FALSE(offered(KEY_A));
    EXPECT_TRUE(offered(KEY_B));
    AddKeyboardHookListener(&second);
    EXPECT_TRUE(offered(KEY_A)) << "the second listener told nothing";
    RemoveKeyboardHookListener(&second);
    EXPECT_FALSE(offered(KEY_A));
    RemoveKeyboardHookListener(&first);
    AddKeyboardHookListener(&first);
    EXPECT_TRUE(offered(KEY_A)) << "a removed listener's interest is forgotten";
    RemoveKeyboardHookListener(&first);
    UninstallKeyboardHook();
}

}  // namespace
}  // namespace keylume

/*
 * Checks how a hook verdict turns into events written to a virtual keyboard, with HeldKeys
 * remembering which presses were passed on so that their release is never lost. Each case clears
 * the written list before every step and compares only what that one step wrote, while HeldKeys
 * carries over from step to step.
 */
#include "keys/KeyPassOn.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include "tests/keys/KeysTestDoubles.h"

namespace keylume {
namespace {

using W = test::FakeVirtualKeyboard::Written;

TEST(KeyPassOnTest, ReleaseOfAPassedOnPressAlwaysReachesTheDesktop) {
    struct Step {
        RawKeyEvent event;
        KeyVerdict verdict;
        std::vector<W> written;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // A verdict that passes nothing on; the second case shows a release written anyway because its
    // press had been passed on.
    const KeyVerdict consume{false, 0, 0};
    // In the third case the release becomes KEY_B, so B's release is written first and then A's
    // release, since A was still held.
    const Case cases[] = {
        {"passed on as read",
         {{{KEY_A, 1}, {true, KEY_A, 1}, {{EV_KEY, KEY_A, 1}}},
          {{KEY_A, 0}, {true, KEY_A, 0}, {{EV_KEY, KEY_A, 0}}}}},
        {"press passed on (time-out), release consumed",
         {{{KEY_A, 1}, {true, KEY_A, 1}, {{EV_KEY, KEY_A, 1}}},
          {{KEY_A, 0}, consume, {{EV_KEY, KEY_A, 0}}}}},
        {"press passed on, release turned into another key",
         {{{KEY_A, 1}, {true, KEY_A, 1}, {{EV_KEY, KEY_A, 1}}},
          {{KEY_A, 0}, {true, KEY_B, 0}, {{EV_KEY, KEY_B, 0}, {EV_KEY, KEY_A, 0}}}}},
        {"consumed press, consumed release",
         {{{KEY_A, 1}, consume, {}}, {{KEY_A, 0}, consume, {}}}},
        {"autorepeat passed on", {{{KEY_A, 2}, {true, KEY_A, 2}, {{EV_KEY, KEY_A, 2}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeVirtualKeyboard out;
        HeldKeys held;
        for (const Step& s : c.steps) {
            out.written.clear();
            PassOnKeyEvent(out, held, s.event, s.verdict);
            EXPECT_EQ(out.written, s.written);
        }
    }
}

TEST(KeyPassOnTest, ReleaseHeldKeysReleasesOnlyThatKeyboardsKeys) {
    test::FakeVirtualKeyboard out;
    HeldKeys first, second;
    // Both key sets write to the same output, so releasing one must not touch keys pressed through
    // the other.
    PassOnKeyEvent(out, first, {KEY_A, 1}, {true, KEY_A, 1});
    PassOnKeyEvent(out, second, {KEY_B, 1}, {true, KEY_B, 1});
    out.written.clear();
    // Only KEY_A's release is written and the first set ends empty, while KEY_B stays down on the
    // fake keyboard.
    ReleaseHeldKeys(out, first);
    EXPECT_EQ(out.written, (std::vector<W>{{EV_KEY, KEY_A, 0}}));
    EXPECT_TRUE(first.none());
    EXPECT_TRUE(out.IsKeyDown(KEY_B));
}

}  // namespace
}  // namespace keylume

/*
 * Checks how remote lighting requests are validated and merged. CheckEffectRequest and
 * CheckSideRequest return an error message only when a request is invalid, and AppliedTo lays the
 * fields a request gives over stored effect settings.
 */
#include "app/remote/LightingRequest.h"

#include <gtest/gtest.h>

namespace keylume {
namespace {

struct EffectCase {
    EffectRequest request;
    const char* error;  // substring of the expected message, or null when valid
};

// Only fields a request sets are checked, so effect 0 alone passes but effect 0 with a speed
// fails. Messages are matched as substrings, so "not 22" checks only the part naming the bad
// value.
TEST(LightingRequest, EffectChecksRangesAndTheControlsOfTheEffectsPage) {
    const EffectCase cases[] = {
        {{.effect = 0}, nullptr},
        {{.effect = 21, .brightness = 0, .loader = 2}, nullptr},
        {{.effect = 5, .brightness = 5, .speed = 2, .direction = 1}, nullptr},
        {{.effect = 12, .speed = 0}, nullptr},
        {{.effect = -1}, "the effect must be 0 to 21, not -1"},
        {{.effect = 22}, "not 22"},
        {{.effect = 3, .brightness = 6}, "brightness must be 0 to 5, not 6"},
        {{.effect = 3, .speed = 3}, "speed must be 0 to 2"},
        {{.effect = 0, .speed = 1}, "effect 0 has no speed"},
        {{.effect = 9, .direction = 0}, "effect 9 has no direction"},
        {{.effect = 6, .direction = 2}, "direction must be 0 to 1"},
        {{.effect = 20, .loader = 1}, "effect 20 has no loader option"},
        {{.effect = 21, .loader = 3}, "loader option must be 1 to 2"},
        {{.effect = 21, .speed = 1}, "effect 21 has no speed"},
    };
    for (const EffectCase& c : cases) {
        const auto error = CheckEffectRequest(c.request);
        if (c.error == nullptr) {
            // value_or("") prints nothing in the usual case where no error came back.
            EXPECT_FALSE(error) << "effect " << c.request.effect << ": " << error.value_or("");
        } else {
            // ASSERT stops this case before the next line dereferences an empty optional.
            ASSERT_TRUE(error) << "effect " << c.request.effect << " should fail with " << c.error;
            EXPECT_NE(error->find(c.error), std::string::npos) << *error;
        }
    }
}

// A true result means an error came back: mode 11 with level 7 and mode 0 pass, while mode 12,
// level 8 and level -1 each fail.
TEST(LightingRequest, SideChecksModeAndLevel) {
    EXPECT_FALSE(CheckSideRequest({.mode = 11, .level = 7}));
    EXPECT_FALSE(CheckSideRequest({.mode = 0}));
    EXPECT_TRUE(CheckSideRequest({.mode = 12}));
    EXPECT_TRUE(CheckSideRequest({.mode = 2, .level = 8}));
    EXPECT_TRUE(CheckSideRequest({.mode = 2, .level = -1}));
}

// Fields left out keep their stored values: only brightness goes from 1 to 4 and direction from 1
// to 0, while speed and selection stay at 2.
TEST(LightingRequest, AppliedToChangesOnlyTheGivenControls) {
    const EffectSettings stored{.brightness = 1, .speed = 2, .direction = 1, .selection = 2};
    EXPECT_EQ(AppliedTo(stored, {.effect = 5}), stored);
    const EffectSettings changed =
        AppliedTo(stored, {.effect = 5, .brightness = 4, .direction = 0});
    EXPECT_EQ(changed,
              (EffectSettings{.brightness = 4, .speed = 2, .direction = 0, .selection = 2}));
}

}  // namespace
}  // namespace keylume

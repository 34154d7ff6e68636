/*
 * Tests how lighting commands turn an effect number or a side-light mode into 8-byte reports, and
 * when those reports are sent. An effect report carries the effect, its brightness, its speed, a
 * byte derived from the selection, and then the direction. A side-light report packs the level and
 * the mode into one byte. The send functions read -1 as the entry selected in the context's
 * settings. They skip numbers out of range without waiting.
 */
#include "protocol/LightingCommands.h"

#include <gtest/gtest.h>

#include "ProtocolFixture.h"

namespace keylume {
namespace {

using namespace std::chrono_literals;

// Settings are given as brightness, speed, direction and selection. Byte 6 is the selection minus
// one when the selection lies in 1 to 3, and byte 7 is the direction. For example, {3, 2, 1, 2}
// gives 0x01 (2 - 1) and then 0x01 (the direction).
TEST(BuildEffectReport, PutsTheLoaderBeforeTheDirection) {
    struct Case {
        int effect;
        EffectSettings settings;
        Report expected;
    };
    const Case cases[] = {
        {20, {5, 1, 0, 1}, {0x07, 0xFF, 0xFF, 0x14, 0x05, 0x01, 0x00, 0x00}},
        {21, {3, 2, 1, 2}, {0x07, 0xFF, 0xFF, 0x15, 0x03, 0x02, 0x01, 0x01}},
        {0, {0, 0, 0, 3}, {0x07, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x02, 0x00}},
        // Selections outside 1-3 are sent unchanged.
        {4, {1, 1, 1, 255}, {0x07, 0xFF, 0xFF, 0x04, 0x01, 0x01, 0xFF, 0x01}},
        {4, {1, 1, 0, 0}, {0x07, 0xFF, 0xFF, 0x04, 0x01, 0x01, 0x00, 0x00}},
        {4, {1, 1, 0, 4}, {0x07, 0xFF, 0xFF, 0x04, 0x01, 0x01, 0x04, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        EXPECT_EQ(BuildEffectReport(c.effect, c.settings), c.expected);
    }
}

// The level fills the high nibble and the mode's low four bits fill the low nibble. Level 7 with
// mode 11 gives 0x70 | 0x0B = 0x7B, and mode -1 contributes 0xF, which gives 0x7F.
TEST(BuildSideLightReport, CombinesLevelAndMode) {
    SideModeSettings level4;
    level4.setLevel(4);
    SideModeSettings level7;
    level7.setLevel(7);
    EXPECT_EQ(BuildSideLightReport(0, level4), (Report{0x07, 0xFF, 0xFF, 0x20, 0, 0, 0x40, 0}));
    EXPECT_EQ(BuildSideLightReport(11, level7), (Report{0x07, 0xFF, 0xFF, 0x20, 0, 0, 0x7B, 0}));
    // The low bits of -1.
    EXPECT_EQ(BuildSideLightReport(-1, level7), (Report{0x07, 0xFF, 0xFF, 0x20, 0, 0, 0x7F, 0}));
}

using LightingCommandsTest = testing::ProtocolFixture;

// With effect -1, the settings of the selected effect 21 are sent, but byte 3 carries 0xFF, the
// low byte of -1. Side mode -1 likewise uses mode 11's level 7 with mode bits 0xF. Effect 20 and
// side mode 0 go out with their default settings.
TEST_F(LightingCommandsTest, SendsTheSettingsOfTheNumberOrOfTheSelection) {
    OpenKeyboard();
    lighting.effects[21] = {3, 2, 1, 2};
    lighting.selectedEffect = 21;
    sideLight.modes[11].setLevel(7);
    sideLight.selectedMode = 11;

    SendEffect(context, 20);
    SendEffect(context, -1);
    SendSideLight(context, 0);
    SendSideLight(context, -1);
    EXPECT_EQ(Sent(), (std::vector<Report>{
                          {0x07, 0xFF, 0xFF, 0x14, 0x05, 0x01, 0x00, 0x00},
                          {0x07, 0xFF, 0xFF, 0xFF, 0x03, 0x02, 0x01, 0x01},
                          {0x07, 0xFF, 0xFF, 0x20, 0x00, 0x00, 0x40, 0x00},
                          {0x07, 0xFF, 0xFF, 0x20, 0x00, 0x00, 0x7F, 0x00},
                      }));
}

// Effects outside 0 to 21 and side modes outside 0 to 11 (other than -1) send nothing. The same
// holds for an out-of-range selection reached through -1. None of these sleeps or moves
// lastReportTime.
TEST_F(LightingCommandsTest, NumbersOutOfRangeSendNothingAndDoNotWait) {
    OpenKeyboard();
    const auto before = context.lastReportTime;
    for (int n : {22, -2, 100}) SendEffect(context, n);
    for (int m : {12, -2}) SendSideLight(context, m);
    ReapplyEffectTask(context, 22);
    lighting.selectedEffect = 30;  // a selection out of range sends nothing either
    SendEffect(context, -1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(context.lastReportTime, before);
}

// The reapply task sends the same bytes as SendEffect, but it neither sleeps nor updates
// lastReportTime. It tolerates a null device, and the side-settings task adds no report.
TEST_F(LightingCommandsTest, ReapplyIsNotPacedAndSendsWhatSendEffectSends) {
    OpenKeyboard();
    SendEffect(context, 20);
    // The sleeps of the pacing SendEffect are dropped so that only the reapply's waits remain to
    // be checked.
    sleeps.clear();
    const auto last = context.lastReportTime;
    ReapplyEffectTask(context, lighting.selectedEffect);
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(context.lastReportTime, last);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], sent[1]);

    ProtocolContext noDevice = context;
    noDevice.device = nullptr;
    ReapplyEffectTask(noDevice, 20);  // nothing to send to: no crash
    EnsureSideSettingsTask(context);
    EXPECT_EQ(Sent().size(), 2u) << "the side-settings task sends nothing";
}

}  // namespace
}  // namespace keylume

#include "app/remote/DirectLightingRemote.h"

#include <gtest/gtest.h>

#include "settings/LightingSettings.h"
#include "settings/SideLightSettings.h"
#include "tests/remote/RemoteFixture.h"

namespace keylume {
namespace {

using testing::RemoteFixture;

TEST(DirectLightingRemote, EffectIsStoredAndSent) {
    RemoteFixture f;
    DirectLightingRemote remote(f.paths, f.config, f.keyboard);
    ASSERT_TRUE(remote.ApplyEffect({.effect = 5, .brightness = 3, .direction = 1}));

    LightingSettings stored;
    ASSERT_TRUE(LoadLightingSettings(stored, f.paths.ledEffectXml));
    EXPECT_EQ(GetSelectedEffect(stored), 5);
    EXPECT_EQ(GetEffect(stored, 5)->brightness, 3);
    EXPECT_EQ(GetEffect(stored, 5)->direction, 1);
    EXPECT_EQ(GetEffect(stored, 5)->speed, 1);  // default, untouched

    const auto reports = f.keyboard.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, SimReportKind::Set);
    EXPECT_EQ(reports[0].bytes, (std::array<uint8_t, 8>{0x07, 0xFF, 0xFF, 5, 3, 1, 0, 1}));
    EXPECT_EQ(remote.Lighting().effect, 5);
}

TEST(DirectLightingRemote, SideLevelIsStoredAndSent) {
    RemoteFixture f;
    DirectLightingRemote remote(f.paths, f.config, f.keyboard);
    ASSERT_TRUE(remote.ApplySide({.mode = 4, .level = 2}));
    SideLightSettings stored;
    ASSERT_TRUE(LoadSideLightSettings(stored, f.paths.sideModelXml));
    EXPECT_EQ(GetSelectedSideMode(stored), 4);
    EXPECT_EQ(GetSideMode(stored, 4)->level(), 2);
    ASSERT_TRUE(f.keyboard.LastSideLight());
    EXPECT_EQ(f.keyboard.LastSideLight()->mode, 4);
    EXPECT_EQ(f.keyboard.LastSideLight()->level, 2);
    EXPECT_EQ(remote.Lighting().sideLevel, 2);
}

TEST(DirectLightingRemote, WithoutTheKeyboardTheChangeIsKeptAndReportedAsNotSent) {
    RemoteFixture f;
    f.keyboard.Unplug();
    DirectLightingRemote remote(f.paths, f.config, f.keyboard);
    EXPECT_FALSE(remote.ApplyEffect({.effect = 9, .speed = 2}));
    EXPECT_FALSE(remote.IsKeyboardConnected());
    EXPECT_EQ(remote.FirmwareVersion(), -1);
    EXPECT_EQ(remote.Lighting().effect, 9);
    EXPECT_EQ(remote.Lighting().effectSettings.speed, 2);
    EXPECT_TRUE(f.keyboard.Reports().empty());
}

TEST(DirectLightingRemote, ReadsTheFirmwareVersion) {
    RemoteFixture f;
    f.keyboard.SetFirmwareVersion(0x0203);
    DirectLightingRemote remote(f.paths, f.config, f.keyboard);
    EXPECT_TRUE(remote.IsKeyboardConnected());
    EXPECT_EQ(remote.FirmwareVersion(), 0x0203);
}

}  // namespace
}  // namespace keylume

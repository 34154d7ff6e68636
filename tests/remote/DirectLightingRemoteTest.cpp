/*
 * Tests DirectLightingRemote, which applies verb changes without a running utility. It writes each
 * change into the settings XML of the active profile and then sends it to the simulated keyboard.
 * It answers Sent, Stored when the keyboard is absent, or Failed when a file cannot be written.
 * Its reports keep the spacing from the keyboard opening and from the report time an earlier verb
 * process noted in the lock's file, and it writes its own time back there. RemoteFixture supplies
 * the paths, keyboard, lock and fake clock for each remote.
 */
#include "app/remote/DirectLightingRemote.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "app/remote/ReportTimeFile.h"
#include "settings/LightingSettings.h"
#include "settings/SideLightSettings.h"
#include "tests/remote/RemoteFixture.h"

namespace keylume {
namespace {

using std::chrono::milliseconds;
using testing::RemoteFixture;

// The report carries effect 5, brightness 3, the default speed 1, byte 0 from the default
// selection 1, and direction 1. It goes out as a set feature report.
TEST(DirectLightingRemote, EffectIsStoredAndSent) {
    RemoteFixture f;
    DirectLightingRemote remote = f.Remote();
    ASSERT_EQ(remote.ApplyEffect({.effect = 5, .brightness = 3, .direction = 1}),
              ApplyResult::Sent);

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
    DirectLightingRemote remote = f.Remote();
    ASSERT_EQ(remote.ApplySide({.mode = 4, .level = 2}), ApplyResult::Sent);
    SideLightSettings stored;
    ASSERT_TRUE(LoadSideLightSettings(stored, f.paths.sideModelXml));
    EXPECT_EQ(GetSelectedSideMode(stored), 4);
    EXPECT_EQ(GetSideMode(stored, 4)->level(), 2);
    ASSERT_TRUE(f.keyboard.LastSideLight());
    EXPECT_EQ(f.keyboard.LastSideLight()->mode, 4);
    EXPECT_EQ(f.keyboard.LastSideLight()->level, 2);
    EXPECT_EQ(remote.Lighting().sideLevel, 2);
}

// With the keyboard unplugged, the change is still stored and readable through Lighting().
// Failure() stays empty, and the firmware version reads -1.
TEST(DirectLightingRemote, WithoutTheKeyboardTheChangeIsKeptAndReportedAsNotSent) {
    RemoteFixture f;
    f.keyboard.Unplug();
    DirectLightingRemote remote = f.Remote();
    EXPECT_EQ(remote.ApplyEffect({.effect = 9, .speed = 2}), ApplyResult::Stored);
    EXPECT_EQ(remote.Failure(), "");
    EXPECT_FALSE(remote.IsKeyboardConnected());
    EXPECT_EQ(remote.FirmwareVersion(), -1);
    EXPECT_EQ(remote.Lighting().effect, 9);
    EXPECT_EQ(remote.Lighting().effectSettings.speed, 2);
    EXPECT_TRUE(f.keyboard.Reports().empty());
}

TEST(DirectLightingRemote, ReadsTheFirmwareVersion) {
    RemoteFixture f;
    f.keyboard.SetFirmwareVersion(0x0203);
    DirectLightingRemote remote = f.Remote();
    EXPECT_TRUE(remote.IsKeyboardConnected());
    EXPECT_EQ(remote.FirmwareVersion(), 0x0203);
}

// The file is written before anything is sent: when writing fails, the failure names the path and
// no report goes out.
TEST(DirectLightingRemote, AFileThatCannotBeWrittenFailsAndSendsNothing) {
    RemoteFixture f;
    // A folder in place of the file: not writable, whoever runs the test.
    std::filesystem::create_directories(f.paths.sideModelXml);
    DirectLightingRemote remote = f.Remote();
    EXPECT_EQ(remote.ApplySide({.mode = 3}), ApplyResult::Failed);
    EXPECT_NE(remote.Failure().find(f.paths.sideModelXml), std::string::npos) << remote.Failure();
    EXPECT_TRUE(f.keyboard.Reports().empty());
}

// Missing files read as the defaults 20, 0 and 4, and neither file is created. A file that cannot
// be parsed also reads as the defaults and is left byte for byte as it was.
TEST(DirectLightingRemote, TheLightingIsReadWithoutWritingAnyFile) {
    RemoteFixture f;
    DirectLightingRemote remote = f.Remote();
    const LightingState missing = remote.Lighting();
    EXPECT_EQ(missing.effect, 20);  // the defaults the utility starts with
    EXPECT_EQ(missing.sideMode, 0);
    EXPECT_EQ(missing.sideLevel, 4);
    EXPECT_FALSE(std::filesystem::exists(f.paths.ledEffectXml));
    EXPECT_FALSE(std::filesystem::exists(f.paths.sideModelXml));

    // A damaged file is the user's to repair: it stays as it is.
    std::ofstream(f.paths.ledEffectXml) << "<effect sel=";
    EXPECT_EQ(remote.Lighting().effect, 20);
    std::ifstream damaged(f.paths.ledEffectXml);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(damaged), {}), "<effect sel=");
}

enum class Operation { Effect, Side, FirmwareQuery };

struct SpacingCase {
    const char* what;
    Operation operation;
    milliseconds lastVerbReport;  // noted by an earlier verb process; 0: none
    std::vector<milliseconds> waits;
};

// The fake clock stands at 1000 ms when the keyboard is opened.
TEST(DirectLightingRemote, ReportsKeepTheSpacingAfterOpeningAndAfterTheLastVerbsReport) {
    // The keyboard opens at 1000 ms. A change waits 100 ms after the opening, and a noted 990 ms
    // still gives 100 ms, because the opening is later. The query needs no wait after the opening
    // alone, but a noted 960 ms gives 1060 - 1000 = 60 ms. A noted time far ahead is capped at one
    // spacing.
    const SpacingCase cases[] = {
        {"a change waits after opening", Operation::Effect, milliseconds(0), {milliseconds(100)}},
        {"also right after another verb", Operation::Side, milliseconds(990), {milliseconds(100)}},
        {"the query follows the opening at once", Operation::FirmwareQuery, milliseconds(0), {}},
        {"but not a verb's report",
         Operation::FirmwareQuery,
         milliseconds(960),
         {milliseconds(60)}},
        {"a noted time ahead of the clock waits one spacing",
         Operation::FirmwareQuery,
         milliseconds(90000),
         {milliseconds(100)}},
    };
    for (const SpacingCase& c : cases) {
        RemoteFixture f;
        // A noted time of 0 stands for no earlier verb, so no time file is written.
        if (c.lastVerbReport.count() > 0) WriteReportTime(f.lock.FilePath(), c.lastVerbReport);
        DirectLightingRemote remote = f.Remote();
        switch (c.operation) {
            case Operation::Effect:
                EXPECT_EQ(remote.ApplyEffect({.effect = 3}), ApplyResult::Sent) << c.what;
                break;
            case Operation::Side:
                EXPECT_EQ(remote.ApplySide({.mode = 3}), ApplyResult::Sent) << c.what;
                break;
            case Operation::FirmwareQuery:
                EXPECT_EQ(remote.FirmwareVersion(), 0x100) << c.what;
                break;
        }
        EXPECT_EQ(f.clock.waits, c.waits) << c.what;
        // Noted for the next verb process.
        EXPECT_EQ(ReadReportTime(f.lock.FilePath()), f.clock.time) << c.what;
    }
}

// One thread applies the even effects and the other the odd ones. Each uses its own NamedLock on
// the shared file, its own clock, and a fresh remote per effect. All 22 brightness values must
// survive in the stored file.
TEST(DirectLightingRemote, TwoVerbsAtOnceKeepBothChanges) {
    RemoteFixture f;
    // Each thread stands for a verb process: its own lock file handle, its own clock.
    const auto verb = [&f](int firstEffect) {
        NamedLock lock("verbs", f.lock.FilePath());
        testing::FakeClock clock;
        for (int effect = firstEffect; effect < kEffectCount; effect += 2) {
            DirectLightingRemote remote(f.paths, f.config, f.keyboard, lock, clock.Clock());
            remote.ApplyEffect({.effect = effect, .brightness = effect % 6});
        }
    };
    std::thread even(verb, 0), odd(verb, 1);
    even.join();
    odd.join();

    LightingSettings stored;
    ASSERT_TRUE(LoadLightingSettings(stored, f.paths.ledEffectXml));
    for (int effect = 0; effect < kEffectCount; ++effect)
        EXPECT_EQ(int{GetEffect(stored, effect)->brightness}, effect % 6) << "effect " << effect;
}

}  // namespace
}  // namespace keylume

namespace keylume {
namespace {

// Without a running utility, a switch stores the active profile and sends its
// lighting; the other verbs then act on that profile's files.
TEST(DirectLightingRemote, SwitchesProfilesAndActsOnTheActiveOne) {
    // Profile id 1, "Work", is active and is shown as index 0, and ApplyProfile(1) selects "Games"
    // in profiles/2. Its effect 9 goes out with the default settings. Its side report 0x61 packs
    // level 6, taken from the second item's brightness, with the selected mode 1. Index 2 does not
    // exist and fails.
    RemoteFixture f;
    std::filesystem::create_directories(f.folder.path() + "/profiles/2");
    const std::string games = f.folder.path() + "/profiles/2/";
    testing::WriteText(games + "ledeffect.xml", R"(<effect sel="9"/>)");
    testing::WriteText(games + "sidemodel.xml",
                       R"(<effect sel="1"><item/><item brightness="6"/></effect>)");
    testing::WriteText(f.folder.File("profiles.xml"),
                       R"(<profiles active="1"><profile id="1" name="Work"/>)"
                       R"(<profile id="2" name="Games"/></profiles>)");
    DirectLightingRemote remote = f.Remote();
    EXPECT_EQ(remote.Profiles(), (ProfileList{{"Work", "Games"}, 0}));

    ASSERT_EQ(remote.ApplyProfile(1), ApplyResult::Sent);
    const auto reports = f.keyboard.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].bytes, (std::array<uint8_t, 8>{0x07, 0xFF, 0xFF, 9, 5, 1, 0, 0}));
    EXPECT_EQ(reports[1].bytes, (std::array<uint8_t, 8>{0x07, 0xFF, 0xFF, 0x20, 0, 0, 0x61, 0}));
    // Spaced like every report of a verb.
    EXPECT_FALSE(f.clock.waits.empty());
    EXPECT_EQ(remote.Profiles().active, 1);
    EXPECT_EQ(remote.Lighting().effect, 9);

    ASSERT_EQ(remote.ApplyEffect({.effect = 3}), ApplyResult::Sent);
    EXPECT_NE(testing::ReadText(games + "ledeffect.xml").find("sel=\"3\""), std::string::npos);
    // Work's files live at f.paths and must not appear once Games is active.
    EXPECT_FALSE(std::filesystem::exists(f.paths.ledEffectXml));  // "Work" untouched

    EXPECT_EQ(remote.ApplyProfile(2), ApplyResult::Failed);
    EXPECT_NE(remote.Failure(), "");
}

}  // namespace
}  // namespace keylume

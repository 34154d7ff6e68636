// A process killed while it saves must never leave a settings file that is
// torn or mixes two versions: after each kill the file parses and holds one
// version that was saved, whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "settings/LightingSettings.h"
#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

// Version v of the effects: every effect carries the same digits of v, so a
// file that mixed two versions would show two different ones.
EffectSettings EffectOfVersion(uint32_t v) {
    return {.brightness = uint8_t(v % 6),
            .speed = uint8_t(v / 6 % 3),
            .direction = uint8_t(v / 18 % 2),
            .selection = uint8_t(1 + v / 36 % 2)};
}

[[noreturn]] void SaveForever(const std::string& path) {
    LightingSettings settings;
    LoadLightingSettings(settings, path);
    for (uint32_t v = 1;; ++v) {
        for (int e = 0; e < kEffectCount; ++e) SetEffect(settings, e, EffectOfVersion(v));
        SelectEffect(settings, int(v % kEffectCount));  // saves
    }
}

TEST(CrashSafety, SettingsFileSurvivesSigkillDuringSaves) {
    testing::TempFolder folder;
    const std::string path = folder.File("ledeffect.xml");
    {
        LightingSettings initial;
        LoadLightingSettings(initial, path);  // writes the defaults
    }
    std::mt19937 random(20261211);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    int killedWhileSaving = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(path);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        killedWhileSaving += WTERMSIG(status) == SIGKILL;

        LightingSettings loaded;
        ASSERT_TRUE(LoadLightingSettings(loaded, path)) << "the file no longer parses";
        const EffectSettings first = *GetEffect(loaded, 0);
        for (int e = 1; e < kEffectCount; ++e) ASSERT_EQ(*GetEffect(loaded, e), first) << e;
    }
    EXPECT_EQ(killedWhileSaving, 200);
    // Temporary files of killed saves stay behind (hidden); report how many.
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        leftovers += entry.path().filename() != "ledeffect.xml";
    RecordProperty("leftover_temporary_files", leftovers);
}

}  // namespace
}  // namespace keylume

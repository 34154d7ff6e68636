// A process killed while it saves must never leave a settings file that is
// torn or mixes two versions: after each kill the file parses and equals,
// field for field, the last version whose save finished or the one whose save
// was under way.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <random>
#include <thread>

#include "settings/LightingSettings.h"
#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

// The content of ledeffect.xml as version v. Neighbouring versions differ in
// every effect and in the selected one.
struct FileVersion {
    std::array<EffectSettings, kEffectCount> effects;
    int32_t selectedEffect;
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

FileVersion VersionOf(uint32_t v) {
    FileVersion version;
    version.effects.fill({.brightness = uint8_t(v % 6),
                          .speed = uint8_t(v / 6 % 3),
                          .direction = uint8_t(v / 18 % 2),
                          .selection = uint8_t(1 + v / 36 % 2)});
    version.selectedEffect = int32_t(v % kEffectCount);
    return version;
}

void SaveVersion(LightingSettings& settings, uint32_t v) {
    const FileVersion version = VersionOf(v);
    for (int e = 0; e < kEffectCount; ++e) SetEffect(settings, e, version.effects[e]);
    SelectEffect(settings, version.selectedEffect);  // saves
}

FileVersion ContentOf(const LightingSettings& settings) {
    FileVersion version;
    for (int e = 0; e < kEffectCount; ++e) version.effects[e] = *GetEffect(settings, e);
    version.selectedEffect = GetSelectedEffect(settings);
    return version;
}

// How far the saving child got, in memory it shares with the test. While
// `attempted` differs from `completed`, the save of `attempted` is under way;
// after a SIGKILL the values are those of the moment the child died.
struct SaveProgress {
    std::atomic<uint32_t> attempted;
    std::atomic<uint32_t> completed;
};

[[noreturn]] void SaveForever(const std::string& path, SaveProgress& progress) {
    LightingSettings settings;
    LoadLightingSettings(settings, path);
    for (uint32_t v = progress.completed + 1;; ++v) {
        progress.attempted = v;
        SaveVersion(settings, v);
        progress.completed = v;
    }
}

TEST(CrashSafety, SettingsFileSurvivesSigkillDuringSaves) {
    testing::TempFolder folder;
    const std::string path = folder.File("ledeffect.xml");
    uint32_t onDisk = 0;
    {
        LightingSettings initial;
        LoadLightingSettings(initial, path);
        SaveVersion(initial, onDisk);
    }
    void* shared = mmap(nullptr, sizeof(SaveProgress), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) SaveProgress{};

    std::mt19937 random(20261211);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    const int kills = 200;
    int killedDuringSave = 0;
    int newVersionAlreadyInPlace = 0;  // of those: killed after the rename
    uint32_t savesCompleted = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        progress->attempted = onDisk;
        progress->completed = onDisk;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(path, *progress);

        // The random moment counts from the child's first save, so that no
        // kill is spent on its start-up.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (progress->attempted == onDisk && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const uint32_t attempted = progress->attempted;
        const uint32_t completed = progress->completed;
        ASSERT_NE(attempted, onDisk) << "the child never began to save";
        const bool duringSave = attempted != completed;
        killedDuringSave += duringSave;
        savesCompleted += completed - onDisk;

        LightingSettings loaded;
        ASSERT_TRUE(LoadLightingSettings(loaded, path)) << "the file no longer parses";
        const FileVersion found = ContentOf(loaded);
        if (found == VersionOf(completed)) {
            onDisk = completed;
        } else if (duringSave && found == VersionOf(attempted)) {
            onDisk = attempted;
            ++newVersionAlreadyInPlace;
        } else {
            FAIL() << "the file holds neither version " << completed << " nor " << attempted;
        }
    }
    munmap(shared, sizeof(SaveProgress));
    // Without kills inside a save the test would prove nothing.
    EXPECT_GT(killedDuringSave, 0);

    // Temporary files of killed saves stay behind (hidden) until a later
    // process finds them stale.
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        leftovers += entry.path().filename() != "ledeffect.xml";
    std::printf(
        "crash safety: %d kills, %d during a save (%d of them after the rename, the new "
        "version in place), %d between saves; %u saves completed; %d temporary files "
        "left\n",
        kills, killedDuringSave, newVersionAlreadyInPlace, kills - killedDuringSave,
        unsigned(savesCompleted), leftovers);
    RecordProperty("kills", kills);
    RecordProperty("kills_during_a_save", killedDuringSave);
    RecordProperty("kills_after_the_rename", newVersionAlreadyInPlace);
    RecordProperty("saves_completed", int(savesCompleted));
    RecordProperty("leftover_temporary_files", leftovers);
}

}  // namespace
}  // namespace keylume

// The settings side of a profile switch: the names file saved with the new
// active profile, then its lighting, side light and 256 key assignments
// loaded into the live models (as the window does before it shows and sends
// them). Alternates between two profiles, each with 256 assignments of 8
// actions. Argument: 1 with the fsync of the names file, 0 without.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/settings/BenchScratchFolder.h"
#include "settings/AtomicFileWriter.h"
#include "settings/KeyAssignmentStore.h"
#include "settings/LightingSettings.h"
#include "settings/ProfileStore.h"
#include "settings/SideLightSettings.h"

namespace keylume {
namespace {

using bench::ScratchFolder;

void WriteProfileFiles(const SettingsPaths& paths, int assignments) {
    KeyAssignmentStore store;
    store.filePath = paths.recordXml;
    for (int r = 0; r < assignments; ++r) {
        KeyAssignment a{r, r % 4, r % 4 == 0 ? 2 : 0, "Key " + std::to_string(r), "Group 1", {}};
        for (int i = 0; i < 8; ++i) a.actions.push_back(KeyAction{65 + i, i % 2, 10, "A"});
        store.records.push_back(std::move(a));
    }
    SaveKeyAssignments(store);
    LightingSettings lighting;
    LoadLightingSettings(lighting, paths.ledEffectXml);
    SideLightSettings side;
    LoadSideLightSettings(side, paths.sideModelXml);
}

void BM_ProfileSwitch(benchmark::State& state) {
    SetSettingsFileSync(state.range(0) != 0);
    ScratchFolder folder;
    const SettingsPaths base = SettingsPaths::InFolder(folder.Path());
    ProfileStore profiles;
    LoadProfiles(profiles, base);
    WriteProfileFiles(base, 256);
    const auto second = CreateProfile(profiles, "Games", 0);
    if (!second) {
        state.SkipWithError("no second profile");
        return;
    }
    LightingSettings lighting;
    SideLightSettings side;
    KeyAssignmentStore keys;
    int next = *second;
    for (auto _ : state) {
        SetActiveProfile(profiles, next);
        const SettingsPaths paths = ActiveProfilePaths(profiles);
        LoadLightingSettings(lighting, paths.ledEffectXml);
        LoadSideLightSettings(side, paths.sideModelXml);
        ClearKeyAssignments(keys);
        LoadKeyAssignments(keys, paths.recordXml);
        benchmark::DoNotOptimize(keys.records.size());
        next = next == 0 ? *second : 0;
    }
    SetSettingsFileSync(true);
}
BENCHMARK(BM_ProfileSwitch)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keylume

BENCHMARK_MAIN();

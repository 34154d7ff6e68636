// Load and save times of the settings files at realistic and at large sizes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/settings/BenchScratchFolder.h"
#include "settings/AppConfig.h"
#include "settings/AtomicFileWriter.h"
#include "settings/KeyAssignmentStore.h"
#include "settings/LightingSettings.h"
#include "settings/MacroLibrary.h"
#include "settings/SideLightSettings.h"

namespace keylume {
namespace {

using bench::ScratchFolder;

// Runs the body with the settings fsync switched as `sync` says, and back on after.
class SyncSetting {
  public:
    explicit SyncSetting(bool sync) { SetSettingsFileSync(sync); }
    ~SyncSetting() { SetSettingsFileSync(true); }
};

void FillMacroLibrary(MacroLibrary& library, int groups, int actions) {
    for (int g = 0; g < groups; ++g) {
        MacroGroup group{"Macro group " + std::to_string(g), {}};
        for (int a = 0; a < actions; ++a) {
            group.actions.push_back(
                KeyAction{65 + a % 26, a % 2, 10 + a % 90, std::string(1, char('A' + a % 26))});
        }
        library.groups.push_back(std::move(group));
    }
}

void FillKeyAssignments(KeyAssignmentStore& store, int records) {
    for (int r = 0; r < records; ++r) {
        KeyAssignment a{r, r % 4, r % 4 == 0 ? 2 : 0, "Key " + std::to_string(r), "Group 1", {}};
        for (int i = 0; i < 8; ++i) a.actions.push_back(KeyAction{65 + i, i % 2, 10, "A"});
        store.records.push_back(std::move(a));
    }
}

// Arguments: groups, actions per group, fsync on (1) or off (0).
void BM_SaveMacroLibrary(benchmark::State& state) {
    ScratchFolder folder;
    SyncSetting sync(state.range(2) != 0);
    MacroLibrary library;
    library.filePath = folder.File("macro.xml");
    FillMacroLibrary(library, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(SaveMacroLibrary(library));
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(library.filePath)));
}
BENCHMARK(BM_SaveMacroLibrary)
    ->Args({50, 50, 0})
    ->Args({50, 50, 1})
    ->Args({100, 1000, 0})
    ->Args({100, 1000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_LoadMacroLibrary(benchmark::State& state) {
    ScratchFolder folder;
    SyncSetting sync(false);
    MacroLibrary library;
    library.filePath = folder.File("macro.xml");
    FillMacroLibrary(library, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    SaveMacroLibrary(library);
    for (auto _ : state) {
        MacroLibrary loaded;
        benchmark::DoNotOptimize(LoadMacroLibrary(loaded, library.filePath));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(library.filePath)));
}
BENCHMARK(BM_LoadMacroLibrary)->Args({50, 50})->Args({100, 1000})->Unit(benchmark::kMillisecond);

// Arguments: records, fsync on (1) or off (0).
void BM_SaveKeyAssignments(benchmark::State& state) {
    ScratchFolder folder;
    SyncSetting sync(state.range(1) != 0);
    KeyAssignmentStore store;
    store.filePath = folder.File("record.xml");
    FillKeyAssignments(store, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SaveKeyAssignments(store));
}
BENCHMARK(BM_SaveKeyAssignments)
    ->Args({100, 0})
    ->Args({256, 0})
    ->Args({256, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_LoadKeyAssignments(benchmark::State& state) {
    ScratchFolder folder;
    SyncSetting sync(false);
    KeyAssignmentStore store;
    store.filePath = folder.File("record.xml");
    FillKeyAssignments(store, static_cast<int>(state.range(0)));
    SaveKeyAssignments(store);
    for (auto _ : state) {
        KeyAssignmentStore loaded;
        benchmark::DoNotOptimize(LoadKeyAssignments(loaded, store.filePath));
    }
}
BENCHMARK(BM_LoadKeyAssignments)->Arg(100)->Arg(256)->Unit(benchmark::kMicrosecond);

// The lighting page saves ledeffect.xml twice per slider step.
// Argument: fsync on (1) or off (0). On ext4 the wall time without fsync is
// mostly the rename over the old file, at which ext4 starts writing the new
// data back; with fsync it is the two syncs (file, then folder). The CPU time
// is what the save itself costs; TMPDIR=/dev/shm measures it without a disk.
void BM_SaveLightingSettings(benchmark::State& state) {
    ScratchFolder folder;
    SyncSetting sync(state.range(0) != 0);
    LightingSettings settings;
    settings.filePath = folder.File("ledeffect.xml");
    for (auto _ : state) benchmark::DoNotOptimize(SaveLightingSettings(settings));
}
BENCHMARK(BM_SaveLightingSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadLightingSettings(benchmark::State& state) {
    ScratchFolder folder;
    SyncSetting sync(false);
    LightingSettings settings;
    settings.filePath = folder.File("ledeffect.xml");
    SaveLightingSettings(settings);
    for (auto _ : state) {
        LightingSettings loaded;
        benchmark::DoNotOptimize(LoadLightingSettings(loaded, settings.filePath));
    }
}
BENCHMARK(BM_LoadLightingSettings)->Unit(benchmark::kMicrosecond);

void BM_SaveSideLightSettings(benchmark::State& state) {
    ScratchFolder folder;
    SyncSetting sync(state.range(0) != 0);
    SideLightSettings settings;
    settings.filePath = folder.File("sidemodel.xml");
    for (auto _ : state) benchmark::DoNotOptimize(SaveSideLightSettings(settings));
}
BENCHMARK(BM_SaveSideLightSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadSideLightSettings(benchmark::State& state) {
    ScratchFolder folder;
    SyncSetting sync(false);
    SideLightSettings settings;
    settings.filePath = folder.File("sidemodel.xml");
    SaveSideLightSettings(settings);
    for (auto _ : state) {
        SideLightSettings loaded;
        benchmark::DoNotOptimize(LoadSideLightSettings(loaded, settings.filePath));
    }
}
BENCHMARK(BM_LoadSideLightSettings)->Unit(benchmark::kMicrosecond);

// The configuration the product ships.
void BM_LoadAppConfig(benchmark::State& state) {
    const std::string path = std::string(KEYLUME_SOURCE_DIR) + "/packaging/config.xml";
    for (auto _ : state) {
        AppConfig config;
        benchmark::DoNotOptimize(LoadAppConfig(config, path));
    }
}
BENCHMARK(BM_LoadAppConfig)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keylume

BENCHMARK_MAIN();

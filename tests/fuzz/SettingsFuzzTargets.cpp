// Fuzz entry points of the settings files and the key combination syntax.
#include <string>

#include "settings/AppConfig.h"
#include "settings/AtomicFileWriter.h"
#include "settings/KeyAssignmentStore.h"
#include "settings/LightingSettings.h"
#include "settings/MacroLibrary.h"
#include "settings/SideLightSettings.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzTargets.h"

namespace keylume::fuzz {
namespace {

// Saves of the scratch files need not reach the disk; syncing them would
// make a run a hundred times slower.
[[maybe_unused]] const bool kNoSync = (SetSettingsFileSync(false), true);

}  // namespace

int ConfigXml(const uint8_t* data, size_t size) {
    AppConfig config;
    LoadAppConfig(config, WriteInput("config.xml", data, size));
    for (const KeyComboEntry& combo : config.keyCombos) (void)combo.steps.size();
    return 0;
}

// A file that does not parse is replaced with the defaults: the reload must
// then succeed, and a save and reload must give the same values.
int LedEffectXml(const uint8_t* data, size_t size) {
    const std::string path = WriteInput("ledeffect.xml", data, size);
    LightingSettings first;
    LoadLightingSettings(first, path);
    LightingSettings second;
    if (!LoadLightingSettings(second, path)) __builtin_trap();
    for (int e = 0; e < kEffectCount; ++e) {
        if (GetEffect(first, e) != GetEffect(second, e)) __builtin_trap();
    }
    return 0;
}

int SideModelXml(const uint8_t* data, size_t size) {
    const std::string path = WriteInput("sidemodel.xml", data, size);
    SideLightSettings first;
    LoadSideLightSettings(first, path);
    SideLightSettings second;
    if (!LoadSideLightSettings(second, path)) __builtin_trap();
    for (int m = 0; m < kSideModeCount; ++m) {
        if (GetSideMode(first, m) != GetSideMode(second, m)) __builtin_trap();
    }
    return 0;
}

int RecordXml(const uint8_t* data, size_t size) {
    KeyAssignmentStore store;
    LoadKeyAssignments(store, WriteInput("record.xml", data, size));
    return 0;
}

int MacroXml(const uint8_t* data, size_t size) {
    MacroLibrary library;
    LoadMacroLibrary(library, WriteInput("macro.xml", data, size));
    return 0;
}

int KeyComboSteps(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)ParseKeyComboSteps(text);
    return 0;
}

}  // namespace keylume::fuzz

/*
 * Holds the 22 main lighting effects and the selected index behind a mutex, and mirrors them in an
 * XML file: an `effect` root with a `sel` attribute and one `item` child per effect. Loading
 * resets everything to defaults, then reads what parsed, clamping each field into range; a file
 * that does not parse leads to a save of the defaults. Saving copies the state under the lock and
 * builds and writes the file from that copy. Select and reset save at once, while SetEffect only
 * changes memory.
 */
#include "settings/LightingSettings.h"

#include "settings/SettingsXml.h"
#include "settings/UnreadableSettingsFiles.h"

namespace keylume {
namespace {

// Same value as the member initializer of LightingSettings::selectedEffect; load and reset both
// restore it.
constexpr int32_t kDefaultSelectedEffect = 20;

struct Snapshot {
    std::string filePath;
    std::array<EffectSettings, kEffectCount> effects;
    int32_t selectedEffect;
};

// Copying under the lock lets the XML build and the file write in SaveLightingSettings run without
// holding the mutex.
Snapshot TakeSnapshot(const LightingSettings& settings) {
    std::lock_guard lock(settings.mutex);
    return Snapshot{settings.filePath, settings.effects, settings.selectedEffect};
}

bool IsEffectIndex(int index) {
    return index >= 0 && index < kEffectCount;
}

// Index -1 means the selected effect. Call with the mutex held.
int ResolveIndex(const LightingSettings& settings, int index) {
    // With selectedEffect 20, index -1 resolves to 20 and index 3 stays 3; callers still
    // range-check the result.
    return index == -1 ? settings.selectedEffect : index;
}

EffectSettings ReadEffect(const pugi::xml_node& item) {
    // Each value is cut to a byte before the range check, so 258 becomes 2 and passes. Selection
    // is read with 1 as its fallback argument.
    const auto speed = static_cast<uint8_t>(UnsignedAttribute(item, "speed"));
    const auto brightness = static_cast<uint8_t>(UnsignedAttribute(item, "brightness"));
    const auto direction = static_cast<uint8_t>(UnsignedAttribute(item, "deriction"));
    const auto selection = static_cast<uint8_t>(UnsignedAttribute(item, "selection", 1));
    EffectSettings effect;
    // Out-of-range values become the field's default: speed 1, brightness 5, direction 0,
    // selection 1.
    effect.speed = speed > 2 ? 1 : speed;
    effect.brightness = brightness > 5 ? 5 : brightness;
    effect.direction = direction > 1 ? 0 : direction;
    effect.selection = (selection < 1 || selection > 2) ? 1 : selection;
    return effect;
}

}  // namespace

LightingSettings& GetLightingSettings() {
    static LightingSettings* settings = new LightingSettings;
    return *settings;
}

bool LoadLightingSettings(LightingSettings& settings, const std::string& path) {
    pugi::xml_document document;
    const pugi::xml_parse_result result = ParseSettingsFile(document, path, pugi::encoding_utf8);
    NoteSettingsFileParse(path, result);
    const bool parsed = static_cast<bool>(result);
    {
        // Defaults are applied even when parsing fails, so a broken file leaves the defaults in
        // memory rather than the earlier state.
        std::lock_guard lock(settings.mutex);
        settings.filePath = path;
        // Entries a short file does not cover keep their defaults.
        settings.effects.fill(EffectSettings{});
        settings.selectedEffect = kDefaultSelectedEffect;
        if (parsed) {
            const pugi::xml_node root = document.child("effect");
            const auto sel = static_cast<int32_t>(UnsignedAttribute(root, "sel"));
            // A `sel` outside 0-21, for example 22, selects effect 0 rather than the default 20.
            settings.selectedEffect = IsEffectIndex(sel) ? sel : 0;
            int n = 0;
            // Items are taken in document order whatever their element name. Items past the 22nd
            // are ignored, and missing ones keep their defaults.
            for (pugi::xml_node item = root.first_child(); item && n < kEffectCount;
                 item = item.next_sibling(), ++n) {
                settings.effects[n] = ReadEffect(item);
            }
        }
    }
    if (!parsed) {
        // Called only after the lock scope has ended, because the save takes the same
        // non-recursive mutex in TakeSnapshot.
        SaveLightingSettings(settings);
        return false;
    }
    return true;
}

bool SaveLightingSettings(const LightingSettings& settings) {
    const Snapshot s = TakeSnapshot(settings);
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("effect");
    // All 22 items are always written, after the selected index.
    AppendSigned(root, "sel", s.selectedEffect);
    for (const EffectSettings& effect : s.effects) {
        pugi::xml_node item = root.append_child("item");
        AppendSigned(item, "speed", effect.speed);
        AppendSigned(item, "brightness", effect.brightness);
        AppendSigned(item, "deriction", effect.direction);
        AppendSigned(item, "selection", effect.selection);
    }
    return SaveSettingsDocument(document, s.filePath);
}

std::optional<EffectSettings> GetEffect(const LightingSettings& settings, int index) {
    std::lock_guard lock(settings.mutex);
    const int resolved = ResolveIndex(settings, index);
    if (!IsEffectIndex(resolved)) return std::nullopt;
    return settings.effects[resolved];
}

bool SetEffect(LightingSettings& settings, int index, const EffectSettings& effect) {
    std::lock_guard lock(settings.mutex);
    const int resolved = ResolveIndex(settings, index);
    if (!IsEffectIndex(resolved)) return false;
    settings.effects[resolved] = effect;
    return true;
}

int32_t GetSelectedEffect(const LightingSettings& settings) {
    std::lock_guard lock(settings.mutex);
    return settings.selectedEffect;
}

bool SelectEffect(LightingSettings& settings, int index) {
    // An index that names no effect (a combo box without selection gives -1)
    // would leave nothing selected and be written to the file.
    if (!IsEffectIndex(index)) return false;
    {
        std::lock_guard lock(settings.mutex);
        // Selecting and saving lock separately, so the saved snapshot holds whatever effects the
        // state has at that moment, including changes made in between.
        settings.selectedEffect = index;
    }
    return SaveLightingSettings(settings);
}

bool ResetLightingSettings(LightingSettings& settings) {
    {
        std::lock_guard lock(settings.mutex);
        settings.effects.fill(EffectSettings{});
        settings.selectedEffect = kDefaultSelectedEffect;
    }
    return SaveLightingSettings(settings);
}

}  // namespace keylume

/*
 * Holds the twelve side-light mode levels and the selected mode behind one mutex, and mirrors them
 * in an XML file. Loading starts from defaults and overlays what the file gives; setters change
 * memory only, while selecting and resetting also save. Saving copies the state under the lock and
 * writes without it.
 */
#include "settings/SideLightSettings.h"

#include "settings/SettingsXml.h"
#include "settings/UnreadableSettingsFiles.h"

namespace keylume {
namespace {

// A copy taken under the lock, so serializing and writing the file happen without holding the
// mutex.
struct Snapshot {
    std::string filePath;
    std::array<SideModeSettings, kSideModeCount> modes;
    int32_t selectedMode;
};

bool IsModeIndex(int index) {
    return index >= 0 && index < kSideModeCount;
}

// Call with the mutex held.
int ResolveIndex(const SideLightSettings& settings, int index) {
    // -1 stands for the selected mode; any other value passes through to be range-checked by the
    // caller.
    return index == -1 ? settings.selectedMode : index;
}

// Call with the mutex held.
void ApplyDefaults(SideLightSettings& settings) {
    settings.modes = DefaultSideModes();
    settings.selectedMode = 0;
}

}  // namespace

SideLightSettings& GetSideLightSettings() {
    static SideLightSettings* settings = new SideLightSettings;
    return *settings;
}

bool LoadSideLightSettings(SideLightSettings& settings, const std::string& path) {
    pugi::xml_document document;
    // Parsing happens before the lock is taken.
    const pugi::xml_parse_result result = ParseSettingsFile(document, path, pugi::encoding_utf8);
    NoteSettingsFileParse(path, result);
    const bool parsed = static_cast<bool>(result);
    {
        std::lock_guard lock(settings.mutex);
        settings.filePath = path;
        // Modes a short file does not cover keep their defaults.
        ApplyDefaults(settings);
        if (parsed) {
            const pugi::xml_node root = document.child("effect");
            // The unsigned value is cast to signed, and anything outside 0-11 selects mode 0; for
            // example, "4294967295" becomes -1 and then 0.
            const auto sel = static_cast<int32_t>(UnsignedAttribute(root, "sel"));
            settings.selectedMode = IsModeIndex(sel) ? sel : 0;
            // Items beyond the twelfth are ignored; a short file leaves the later modes at their
            // defaults.
            int n = 0;
            for (pugi::xml_node item = root.first_child(); item && n < kSideModeCount;
                 item = item.next_sibling(), ++n) {
                // Only the low four bits are kept, and levels 8-15 become 0; for example, 21 gives
                // 5 and 12 gives 0.
                const auto level =
                    static_cast<uint8_t>(UnsignedAttribute(item, "brightness") & 0x0F);
                settings.modes[n].setLevel(level > 7 ? 0 : level);
            }
        }
    }
    if (!parsed) {
        // A file that did not parse is rewritten with the defaults now; NoteSettingsFileParse has
        // marked it, so the save sets it aside first.
        SaveSideLightSettings(settings);
        return false;
    }
    return true;
}

bool SaveSideLightSettings(const SideLightSettings& settings) {
    Snapshot s;
    {
        std::lock_guard lock(settings.mutex);
        s = Snapshot{settings.filePath, settings.modes, settings.selectedMode};
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("effect");
    AppendSigned(root, "sel", s.selectedMode);
    for (const SideModeSettings& mode : s.modes) {
        pugi::xml_node item = root.append_child("item");
        AppendSigned(item, "brightness", mode.level());
    }
    return SaveSettingsDocument(document, s.filePath);
}

std::optional<SideModeSettings> GetSideMode(const SideLightSettings& settings, int index) {
    std::lock_guard lock(settings.mutex);
    const int resolved = ResolveIndex(settings, index);
    if (!IsModeIndex(resolved)) return std::nullopt;
    return settings.modes[resolved];
}

bool SetSideMode(SideLightSettings& settings, int index, const SideModeSettings& mode) {
    std::lock_guard lock(settings.mutex);
    const int resolved = ResolveIndex(settings, index);
    if (!IsModeIndex(resolved)) return false;
    settings.modes[resolved] = mode;
    return true;
}

int32_t GetSelectedSideMode(const SideLightSettings& settings) {
    std::lock_guard lock(settings.mutex);
    return settings.selectedMode;
}

// The index is checked before locking because it does not depend on the state; -1 is refused here.
bool SelectSideMode(SideLightSettings& settings, int index) {
    // See SelectEffect: an index naming no mode is refused.
    if (!IsModeIndex(index)) return false;
    {
        std::lock_guard lock(settings.mutex);
        settings.selectedMode = index;
    }
    return SaveSideLightSettings(settings);
}

bool ResetSideLightSettings(SideLightSettings& settings) {
    {
        std::lock_guard lock(settings.mutex);
        // The file path is kept, so the save goes to the same file.
        ApplyDefaults(settings);
    }
    return SaveSideLightSettings(settings);
}

}  // namespace keylume

#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace keylume {

inline constexpr int kSideModeCount = 12;

// One side-light mode: `level` 0-7 (the speed for modes 0-2, the brightness
// for modes 3-11), kept in the upper four bits of `bits`.
struct SideModeSettings {
    uint8_t bits = 0;
    constexpr uint8_t level() const { return bits >> 4; }
    constexpr void setLevel(uint8_t level) {
        bits = static_cast<uint8_t>((level & 0x0F) << 4 | (bits & 0x0F));
    }
    friend bool operator==(const SideModeSettings&, const SideModeSettings&) = default;
};

// The default level of side mode `mode`: 4 for modes 0-2, 7 for the others.
constexpr uint8_t DefaultSideModeLevel(int mode) {
    return mode < 3 ? 4 : 7;
}

constexpr std::array<SideModeSettings, kSideModeCount> DefaultSideModes() {
    std::array<SideModeSettings, kSideModeCount> modes{};
    for (int m = 0; m < kSideModeCount; ++m) modes[m].setLevel(DefaultSideModeLevel(m));
    return modes;
}

// The side-light modes, mirrored in sidemodel.xml. Accessed like LightingSettings.
struct SideLightSettings {
    std::string filePath;
    std::array<SideModeSettings, kSideModeCount> modes = DefaultSideModes();
    int32_t selectedMode = 0;
    mutable std::mutex mutex;
};

SideLightSettings& GetSideLightSettings();

bool LoadSideLightSettings(SideLightSettings& settings, const std::string& path);
bool SaveSideLightSettings(const SideLightSettings& settings);

// A copy of mode `index` (0-11, or -1 for the selected one); none outside.
std::optional<SideModeSettings> GetSideMode(const SideLightSettings& settings, int index);
bool SetSideMode(SideLightSettings& settings, int index, const SideModeSettings& mode);
int32_t GetSelectedSideMode(const SideLightSettings& settings);
bool SelectSideMode(SideLightSettings& settings, int index);
bool ResetSideLightSettings(SideLightSettings& settings);

}  // namespace keylume

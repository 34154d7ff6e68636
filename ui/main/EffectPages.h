#pragma once

namespace keylume {

// The control pages of the main effects: which page of tab_color_effect shows
// an effect's controls.
enum class EffectPage : int {
    SpeedDirection = 0,  // brightness, speed, direction (effects 4-7)
    Speed = 1,           // brightness, speed (effects 2, 3, 8-20)
    Brightness = 2,      // brightness only (effects 0, 1)
    Rhythm = 3,          // brightness, loader option (effect 21)
};

inline constexpr int kEffectPageCount = 4;

// The page of `effect` (0-21); effects outside that range have none (-1).
constexpr int EffectPageOf(int effect) {
    if (effect < 0 || effect > 21) return -1;
    if (effect <= 1) return static_cast<int>(EffectPage::Brightness);
    if (effect >= 4 && effect <= 7) return static_cast<int>(EffectPage::SpeedDirection);
    if (effect == 21) return static_cast<int>(EffectPage::Rhythm);
    return static_cast<int>(EffectPage::Speed);
}

}  // namespace keylume

#pragma once

#include <optional>
#include <string>

#include "settings/LightingSettings.h"

namespace keylume {

// A change of the main effect asked for by a script: the effect, and any of
// the controls its page has. Controls left empty keep their stored values.
struct EffectRequest {
    int effect = -1;
    std::optional<int> brightness{};  // 0-5, every effect
    std::optional<int> speed{};       // 0-2, effects 2-20
    std::optional<int> direction{};   // 0 left, 1 right, effects 4-7
    std::optional<int> loader{};      // 1-2, effect 21
};

// A change of the side light: the mode and, optionally, its level.
struct SideRequest {
    int mode = -1;
    std::optional<int> level{};  // 0-7: the speed of modes 0-2, the brightness of 3-11
};

// The lighting as stored: the selected effect with its controls and the
// selected side mode with its level.
struct LightingState {
    int effect = -1;
    EffectSettings effectSettings;
    int sideMode = -1;
    int sideLevel = 0;
    friend bool operator==(const LightingState&, const LightingState&) = default;
};

// Empty when the request can be carried out, else what is wrong with it, as
// one sentence for the user ("brightness must be 0 to 5, not 9").
std::optional<std::string> CheckEffectRequest(const EffectRequest& request);
std::optional<std::string> CheckSideRequest(const SideRequest& request);

// `settings` with the request's controls applied; the request must have passed
// its check.
EffectSettings AppliedTo(EffectSettings settings, const EffectRequest& request);

}  // namespace keylume

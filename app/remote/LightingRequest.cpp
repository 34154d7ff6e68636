/*
 * Validates script requests for the main effect and the side light, and merges an accepted effect
 * request into stored effect settings. CheckEffectRequest bounds the effect first, then uses its
 * page from EffectPageOf to decide which optional controls it may carry. Each present control is
 * checked in a fixed order, and the first problem found is returned as one sentence. AppliedTo
 * narrows the ints to uint8_t without any bounds, so it relies on the request having passed its
 * check.
 */
#include "app/remote/LightingRequest.h"

#include "settings/SideLightSettings.h"
#include "ui/main/EffectPages.h"

namespace keylume {
namespace {

// Both bounds are inclusive. For example, ("speed", 3, 0, 2) gives "speed must be 0 to 2, not 3".
std::optional<std::string> OutOfRange(const char* what, int value, int low, int high) {
    if (value >= low && value <= high) return std::nullopt;
    return std::string(what) + " must be " + std::to_string(low) + " to " + std::to_string(high) +
           ", not " + std::to_string(value);
}

// Always returns a message; the optional only matches the type the other checks return. For
// example, effect 9 with a loader gives "effect 9 has no loader option".
std::optional<std::string> NotOnPage(const char* what, int effect) {
    return "effect " + std::to_string(effect) + " has no " + what;
}

}  // namespace

std::optional<std::string> CheckEffectRequest(const EffectRequest& request) {
    // The effect is bounded before EffectPageOf is asked for its page.
    if (auto error = OutOfRange("the effect", request.effect, 0, kEffectCount - 1)) return error;
    const int page = EffectPageOf(request.effect);
    // Speed belongs to two pages, direction only to SpeedDirection, and the loader only to Rhythm.
    const bool hasSpeed = page == static_cast<int>(EffectPage::SpeedDirection) ||
                          page == static_cast<int>(EffectPage::Speed);
    const bool hasDirection = page == static_cast<int>(EffectPage::SpeedDirection);
    const bool hasLoader = page == static_cast<int>(EffectPage::Rhythm);
    if (request.brightness) {
        if (auto error = OutOfRange("brightness", *request.brightness, 0, 5)) return error;
    }
    if (request.speed) {
        // A control the page lacks is rejected before its value is looked at, so an out-of-range
        // speed on a page without speed reports the missing control.
        if (!hasSpeed) return NotOnPage("speed", request.effect);
        if (auto error = OutOfRange("speed", *request.speed, 0, 2)) return error;
    }
    if (request.direction) {
        if (!hasDirection) return NotOnPage("direction", request.effect);
        if (auto error = OutOfRange("direction", *request.direction, 0, 1)) return error;
    }
    if (request.loader) {
        if (!hasLoader) return NotOnPage("loader option", request.effect);
        if (auto error = OutOfRange("the loader option", *request.loader, 1, 2)) return error;
    }
    return std::nullopt;
}

std::optional<std::string> CheckSideRequest(const SideRequest& request) {
    if (auto error = OutOfRange("the side mode", request.mode, 0, kSideModeCount - 1)) return error;
    if (request.level) {
        if (auto error = OutOfRange("the side level", *request.level, 0, 7)) return error;
    }
    return std::nullopt;
}

EffectSettings AppliedTo(EffectSettings settings, const EffectRequest& request) {
    if (request.brightness) settings.brightness = static_cast<uint8_t>(*request.brightness);
    if (request.speed) settings.speed = static_cast<uint8_t>(*request.speed);
    if (request.direction) settings.direction = static_cast<uint8_t>(*request.direction);
    // The loader option is stored in the settings' selection field.
    if (request.loader) settings.selection = static_cast<uint8_t>(*request.loader);
    return settings;
}

}  // namespace keylume

#pragma once

#include <cstdint>

#include "app/remote/LightingRequest.h"

namespace keylume {

// What a script can do to the keyboard, wherever it is carried out: in the
// running utility (through its window, so the widgets follow) or, when none
// runs, on the settings files and the keyboard directly. Requests reach these
// functions checked.
class ILightingRemote {
  public:
    virtual ~ILightingRemote() = default;

    // Stores the request and sends the effect; false when it could not be
    // sent (no keyboard) - the change is stored all the same.
    virtual bool ApplyEffect(const EffectRequest& request) = 0;
    virtual bool ApplySide(const SideRequest& request) = 0;

    virtual LightingState Lighting() = 0;
    virtual bool IsKeyboardConnected() = 0;
    // (major << 8) | minor, or -1 when unknown.
    virtual int32_t FirmwareVersion() = 0;
};

}  // namespace keylume

#pragma once

#include <cstdint>
#include <string>

#include "app/remote/LightingRequest.h"

namespace keylume {

// What became of a change asked for by a script.
enum class ApplyResult {
    Sent,    // stored and sent to the keyboard
    Stored,  // stored; the keyboard was not reached, so it is sent when next found
    Failed,  // not carried out, or not known to be: Failure() says why
};

// What a script can do to the keyboard, wherever it is carried out: in the
// running utility (through its window, so the widgets follow) or, when none
// runs, on the settings files and the keyboard directly. Requests reach these
// functions checked.
class ILightingRemote {
  public:
    virtual ~ILightingRemote() = default;

    virtual ApplyResult ApplyEffect(const EffectRequest& request) = 0;
    virtual ApplyResult ApplySide(const SideRequest& request) = 0;

    virtual LightingState Lighting() = 0;
    virtual bool IsKeyboardConnected() = 0;
    // (major << 8) | minor, or -1 when unknown.
    virtual int32_t FirmwareVersion() = 0;

    // Why the latest call failed (an ApplyResult::Failed, or a question that
    // got no answer, whose value then means nothing); empty when it did not.
    virtual std::string Failure() const { return {}; }
};

}  // namespace keylume

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/remote/LightingRequest.h"

namespace keylume {

// What became of a change asked for by a script.
enum class ApplyResult {
    Sent,    // stored and sent to the keyboard
    Stored,  // stored; the keyboard was not reached, so it is sent when next found
    Failed,  // not carried out, or not known to be: Failure() says why
};

// The profiles by name, in order, and the index of the active one.
struct ProfileList {
    std::vector<std::string> names;
    int active = 0;
    friend bool operator==(const ProfileList&, const ProfileList&) = default;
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

    // Makes the profile at `index` (of Profiles()) the active one: its
    // lighting is stored as the live one and sent, and its key assignments
    // are used. Sent when the keyboard took the lighting.
    virtual ApplyResult ApplyProfile(int index) = 0;

    virtual LightingState Lighting() = 0;
    // Empty names when the question got no answer (see Failure()).
    virtual ProfileList Profiles() = 0;
    virtual bool IsKeyboardConnected() = 0;
    // (major << 8) | minor, or -1 when unknown.
    virtual int32_t FirmwareVersion() = 0;

    // Why the latest call failed (an ApplyResult::Failed, or a question that
    // got no answer, whose value then means nothing); empty when it did not.
    virtual std::string Failure() const { return {}; }
};

}  // namespace keylume

#include "keys/KeyPassOn.h"

namespace keylume {

void PassOnKeyEvent(IVirtualKeyboard& out, HeldKeys& held, const RawKeyEvent& event,
                    const KeyVerdict& verdict) {
    if (verdict.passOn && verdict.evdevCode < held.size()) {
        out.WriteKey(verdict.evdevCode, verdict.value);
        held.set(verdict.evdevCode, verdict.value != 0);
    }
    const bool releasedAsItself = verdict.passOn && verdict.evdevCode == event.evdevCode;
    if (event.value == 0 && !releasedAsItself && event.evdevCode < held.size() &&
        held.test(event.evdevCode)) {
        out.WriteKey(event.evdevCode, 0);
        held.reset(event.evdevCode);
    }
}

void ReleaseHeldKeys(IVirtualKeyboard& out, HeldKeys& held) {
    for (size_t code = 0; code < held.size(); ++code)
        if (held.test(code)) out.WriteKey(static_cast<uint16_t>(code), 0);
    held.reset();
}

}  // namespace keylume

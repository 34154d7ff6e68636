#pragma once

#include <bitset>

#include "keys/IKeyEventSource.h"
#include "keys/IVirtualKeyboard.h"

namespace keylume {

// The keys one grabbed keyboard holds down on the virtual keyboard.
using HeldKeys = std::bitset<0x300>;

// Writes the verdict on a raw key event. The release of a key whose press was
// passed on always reaches the virtual keyboard, even when the listeners
// consumed it or turned it into another key: otherwise that key would stay
// held on the desktop.
void PassOnKeyEvent(IVirtualKeyboard& out, HeldKeys& held, const RawKeyEvent& event,
                    const KeyVerdict& verdict);

// Releases on the virtual keyboard every key of `held` (a keyboard that went
// away or stops being grabbed).
void ReleaseHeldKeys(IVirtualKeyboard& out, HeldKeys& held);

}  // namespace keylume

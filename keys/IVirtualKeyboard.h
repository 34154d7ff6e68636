#pragma once

#include <cstdint>

namespace keylume {

// The utility's own output keyboard: events passed on by the hook and strokes
// it synthesises are written here. Safe to call from any thread.
class IVirtualKeyboard {
  public:
    virtual ~IVirtualKeyboard() = default;
    // Writes one key event (value 0 up, 1 down, 2 autorepeat) followed by a
    // synchronisation report. False when the write failed.
    virtual bool WriteKey(uint16_t evdevCode, int32_t value) = 0;
    // Writes any other event unchanged (EV_MSC, EV_LED, EV_REP, EV_SYN).
    virtual bool WriteEvent(uint16_t type, uint16_t code, int32_t value) = 0;
    // True while this keyboard holds the key down (a down or autorepeat
    // written and no release since).
    virtual bool IsKeyDown(uint16_t evdevCode) const = 0;
    // Releases every key this keyboard holds down.
    virtual void ReleaseAllKeys() = 0;
};

}  // namespace keylume

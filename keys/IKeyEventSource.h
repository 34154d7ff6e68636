#pragma once

#include <cstdint>

#include "keys/IVirtualKeyboard.h"

namespace keylume {

// A key event of a grabbed keyboard, as read from its event device.
struct RawKeyEvent {
    uint16_t evdevCode = 0;
    int32_t value = 0;    // 0 up, 1 down, 2 autorepeat
    uint32_t timeMs = 0;  // monotonic milliseconds of the event
};

// What to write on the virtual keyboard for one raw key event.
struct KeyVerdict {
    bool passOn = false;
    uint16_t evdevCode = 0;
    int32_t value = 0;
    friend bool operator==(const KeyVerdict&, const KeyVerdict&) = default;
};

// Decides the fate of each key event; called on the source's input thread, one
// event at a time, in the order the events were read.
class IKeyEventHandler {
  public:
    virtual KeyVerdict OnKeyEvent(const RawKeyEvent& event) = 0;
    // Ends every wait for a verdict at once; later events pass on unchanged.
    virtual void Shutdown() = 0;

  protected:
    ~IKeyEventHandler() = default;
};

// Where the hook's key events come from, and where passed-on ones go. On Linux
// every keyboard is grabbed and passed-on events are written on the utility's
// virtual keyboard (EvdevKeyEventSource); tests use a fake.
class IKeyEventSource {
  public:
    virtual ~IKeyEventSource() = default;
    // Opens the devices and starts the input thread, which calls `handler` for
    // each key event and writes the verdict. False, with one line on standard
    // error naming the missing access, when the devices cannot be opened.
    virtual bool Start(IKeyEventHandler& handler) = 0;
    // Stops the input thread, releases held keys and ungrabs every keyboard.
    virtual void Stop() = 0;
};

}  // namespace keylume

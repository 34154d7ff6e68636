#pragma once

#include <string>

namespace keylume {

// Why the key functions (key assignments carried out on the host, macro
// recording, single-key capture) are off: the keyboard hook could not be
// installed. The window says so, with the reason and the fix.
enum class KeyFunctionsOffReason {
    Unknown,          // no install was tried, or it failed without a known cause
    VirtualKeyboard,  // /dev/uinput could not be opened or used
    KeyboardNodes,    // the keyboards' /dev/input/event* nodes could not be read
};

// Start-up notes the cause when the hook install fails; `detail` is the
// system's own message (may be empty). UI thread only.
void NoteKeyFunctionsOff(KeyFunctionsOffReason reason, std::string detail = {});
KeyFunctionsOffReason KeyFunctionsOffCause();
const std::string& KeyFunctionsOffDetail();

// Whether the key functions are on: the keyboard hook is installed.
bool KeyFunctionsAreOn();

}  // namespace keylume

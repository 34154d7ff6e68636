#pragma once

#include <optional>

#include "keys/IKeyEventSource.h"
#include "keys/KeyboardHookTypes.h"

namespace keylume {

// A raw key event as the hook procedure receives it.
struct HookMessage {
    WPARAM wParam = 0;
    KBDLLHOOKSTRUCT record;
    RawKeyEvent raw;  // what was read
};

// Turns the key events of the grabbed keyboards into hook messages. Keeps the
// Alt and Ctrl state of all keyboards together, for the system-key messages:
// while Alt is held and Ctrl is not, downs are WM_SYSKEYDOWN and ups
// WM_SYSKEYUP (the release of Alt itself is a plain WM_KEYUP). Autorepeat is a
// further down. One thread only.
class HookEventTranslator {
  public:
    // Null for a key the key table does not know: it passes on untouched.
    std::optional<HookMessage> Translate(const RawKeyEvent& event);

  private:
    bool leftAlt_ = false, rightAlt_ = false, leftCtrl_ = false, rightCtrl_ = false;
};

// What to write when the listeners passed `message` on with these values: the
// event as read when they changed nothing, else the key and direction they
// left (autorepeat stays autorepeat while the direction is unchanged).
KeyVerdict VerdictForPassedOn(const HookMessage& message, WPARAM wParam,
                              const KBDLLHOOKSTRUCT& record);

}  // namespace keylume

#pragma once

#include "keys/KeyboardHookTypes.h"

namespace keylume {

// Something that wants to see, and perhaps consume, every key event of the
// desktop. The three pointers point at the current hook call's own values; a
// listener may change them, and the values passed on are those it left.
class IKeyboardHookListener {
  public:
    // True consumes the event: no later listener sees it and it is not passed on.
    virtual bool OnKeyboardHookEvent(int* nCode, WPARAM* wParam, LPARAM* lParam) = 0;

  protected:
    // Listeners are never deleted through this interface.
    ~IKeyboardHookListener() = default;
};

}  // namespace keylume

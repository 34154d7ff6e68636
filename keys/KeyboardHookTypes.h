#pragma once

#include <cstdint>

namespace keylume {

// The values a keyboard hook call carries, shaped like the desktop hook of the
// original platform so that listeners and stored key codes keep their meaning.
using WPARAM = uint32_t;  // the key message
using LPARAM = intptr_t;  // the address of the event's KBDLLHOOKSTRUCT
using LRESULT = intptr_t;

inline constexpr int HC_ACTION = 0;

inline constexpr WPARAM WM_KEYDOWN = 0x100;
inline constexpr WPARAM WM_KEYUP = 0x101;
inline constexpr WPARAM WM_SYSKEYDOWN = 0x104;  // a key pressed while Alt is held
inline constexpr WPARAM WM_SYSKEYUP = 0x105;

inline constexpr uint32_t LLKHF_EXTENDED = 0x01;
inline constexpr uint32_t LLKHF_INJECTED = 0x10;

// Flags of a synthesised stroke.
inline constexpr uint32_t KEYEVENTF_EXTENDEDKEY = 0x1;
inline constexpr uint32_t KEYEVENTF_KEYUP = 0x2;

// Map type of MapVirtualKey: virtual-key code to set-1 scan code.
inline constexpr uint32_t MAPVK_VK_TO_VSC = 0;

// Extra information carried by every stroke the utility synthesises; the
// executor ignores events that carry it.
inline constexpr uint32_t kSynthesisedStrokeMarker = 0xFFFFFFFF;

// One key event as the hook listeners see it.
struct KBDLLHOOKSTRUCT {
    uint32_t vkCode = 0;    // virtual-key code
    uint32_t scanCode = 0;  // set-1 scan code (make code, without the E0 prefix)
    uint32_t flags = 0;     // LLKHF_EXTENDED, LLKHF_INJECTED
    uint32_t time = 0;      // milliseconds, monotonic
    uint32_t dwExtraInfo = 0;

    friend bool operator==(const KBDLLHOOKSTRUCT&, const KBDLLHOOKSTRUCT&) = default;
};

inline bool IsKeyDownMessage(WPARAM m) {
    return m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
}
inline bool IsKeyUpMessage(WPARAM m) {
    return m == WM_KEYUP || m == WM_SYSKEYUP;
}

// The record an lParam of a hook call points to.
inline KBDLLHOOKSTRUCT* HookEventRecord(LPARAM lParam) {
    return reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam);
}
inline LPARAM HookLParam(KBDLLHOOKSTRUCT* record) {
    return reinterpret_cast<LPARAM>(record);
}

// The key code of a physical key: the low 8 bits of the virtual-key code, plus
// 0x100 for an extended key. Key assignments and the keyboard picture use it.
inline int32_t KeyCodeOfEvent(const KBDLLHOOKSTRUCT& e) {
    return static_cast<int32_t>((e.vkCode & 0xFF) | ((e.flags & LLKHF_EXTENDED) ? 0x100 : 0));
}

}  // namespace keylume

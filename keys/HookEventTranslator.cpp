/*
 * Translates evdev key events into low-level hook messages through the key table, and turns what
 * the hook listeners left of a message back into the event to write.
 */
#include "keys/HookEventTranslator.h"

#include <linux/input-event-codes.h>

#include "keys/KeyTable.h"

namespace keylume {

std::optional<HookMessage> HookEventTranslator::Translate(const RawKeyEvent& event) {
    const KeyTableEntry* key = FindKeyByEvdevCode(event.evdevCode);
    if (!key) return std::nullopt;
    // Any nonzero value, including autorepeat 2, is a down.
    const bool down = event.value != 0;
    switch (event.evdevCode) {
        case KEY_LEFTALT:
            leftAlt_ = down;
            break;
        case KEY_RIGHTALT:
            rightAlt_ = down;
            break;
        case KEY_LEFTCTRL:
            leftCtrl_ = down;
            break;
        case KEY_RIGHTCTRL:
            rightCtrl_ = down;
            break;
        default:
            break;
    }
    // Modifier state is updated before this, so pressing Left Alt alone already yields
    // WM_SYSKEYDOWN, while its release clears leftAlt_ and yields WM_KEYUP; Alt with either Ctrl
    // held gives plain messages.
    const bool system = (leftAlt_ || rightAlt_) && !(leftCtrl_ || rightCtrl_);

    HookMessage m;
    m.raw = event;
    m.wParam = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    m.record.vkCode = key->vkCode;
    m.record.scanCode = key->scanCode;
    m.record.flags = key->extended ? LLKHF_EXTENDED : 0;
    m.record.time = event.timeMs;
    m.record.dwExtraInfo = 0;
    return m;
}

KeyVerdict VerdictForPassedOn(const HookMessage& message, WPARAM wParam,
                              const KBDLLHOOKSTRUCT& record) {
    const KBDLLHOOKSTRUCT& read = message.record;
    const bool sameKey = record.vkCode == read.vkCode &&
                         (record.flags & LLKHF_EXTENDED) == (read.flags & LLKHF_EXTENDED);
    const bool wasDown = IsKeyDownMessage(message.wParam);
    const bool isDown = IsKeyDownMessage(wParam);
    if (!IsKeyUpMessage(wParam) && !isDown)
        return KeyVerdict{true, message.raw.evdevCode, message.raw.value};

    uint16_t code = message.raw.evdevCode;
    if (!sameKey) {
        const KeyTableEntry* key =
            FindKeyByVirtualKey(record.vkCode & 0xFF, (record.flags & LLKHF_EXTENDED) != 0);
        if (key) code = key->evdevCode;
    }
    int32_t value = isDown ? 1 : 0;
    // A read autorepeat value 2 passed on as the same key and still down stays 2; if a listener
    // changed the key, the value becomes 1.
    if (isDown == wasDown && sameKey) value = message.raw.value;
    return KeyVerdict{true, code, value};
}

}  // namespace keylume

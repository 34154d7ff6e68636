#pragma once

#include <cstdint>
#include <span>

namespace keylume {

// One key: its evdev code, its virtual-key code with the extended flag, and its
// set-1 scan code (make code without the E0 prefix). The single source of every
// key code translation.
struct KeyTableEntry {
    uint16_t evdevCode = 0;
    uint8_t vkCode = 0;
    bool extended = false;
    uint8_t scanCode = 0;
    // A generic virtual key (Shift, Ctrl, Alt) that stands for the left key:
    // used from virtual key to evdev only, never for events read from a device.
    bool virtualKeyOnly = false;
};

std::span<const KeyTableEntry> KeyTable();

// The entry of a key read from a device, or null for a key the table lacks.
const KeyTableEntry* FindKeyByEvdevCode(uint16_t evdevCode);
// The entry for a virtual key, preferring the one with the same extended flag
// (VK_RETURN: Enter, extended: keypad Enter); null when the key is unknown.
const KeyTableEntry* FindKeyByVirtualKey(uint32_t vkCode, bool extended);
// The evdev code a key code (virtual key plus 0x100 for extended) stands for, or 0.
uint16_t EvdevCodeOfKeyCode(int32_t keyCode);

// The set-1 scan code of a virtual key (map type MAPVK_VK_TO_VSC); 0 for
// codes above 255, unknown keys and other map types.
uint32_t MapVirtualKey(uint32_t code, uint32_t mapType);

}  // namespace keylume

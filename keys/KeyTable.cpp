#include "keys/KeyTable.h"

#include <linux/input-event-codes.h>

#include <array>

namespace keylume {
namespace {

constexpr bool E = true;   // extended key
constexpr bool N = false;  // not extended

// Virtual-key codes as the desktop hook reports them: left and right modifier
// keys have their own codes; the generic Shift, Ctrl and Alt rows come last and
// serve only strokes sent with the generic code.
constexpr KeyTableEntry kKeys[] = {
    {KEY_ESC, 0x1B, N, 0x01},
    {KEY_1, '1', N, 0x02},
    {KEY_2, '2', N, 0x03},
    {KEY_3, '3', N, 0x04},
    {KEY_4, '4', N, 0x05},
    {KEY_5, '5', N, 0x06},
    {KEY_6, '6', N, 0x07},
    {KEY_7, '7', N, 0x08},
    {KEY_8, '8', N, 0x09},
    {KEY_9, '9', N, 0x0A},
    {KEY_0, '0', N, 0x0B},
    {KEY_MINUS, 0xBD, N, 0x0C},  // VK_OEM_MINUS
    {KEY_EQUAL, 0xBB, N, 0x0D},  // VK_OEM_PLUS
    {KEY_BACKSPACE, 0x08, N, 0x0E},
    {KEY_TAB, 0x09, N, 0x0F},
    {KEY_Q, 'Q', N, 0x10},
    {KEY_W, 'W', N, 0x11},
    {KEY_E, 'E', N, 0x12},
    {KEY_R, 'R', N, 0x13},
    {KEY_T, 'T', N, 0x14},
    {KEY_Y, 'Y', N, 0x15},
    {KEY_U, 'U', N, 0x16},
    {KEY_I, 'I', N, 0x17},
    {KEY_O, 'O', N, 0x18},
    {KEY_P, 'P', N, 0x19},
    {KEY_LEFTBRACE, 0xDB, N, 0x1A},   // VK_OEM_4
    {KEY_RIGHTBRACE, 0xDD, N, 0x1B},  // VK_OEM_6
    {KEY_ENTER, 0x0D, N, 0x1C},
    {KEY_LEFTCTRL, 0xA2, N, 0x1D},  // VK_LCONTROL
    {KEY_A, 'A', N, 0x1E},
    {KEY_S, 'S', N, 0x1F},
    {KEY_D, 'D', N, 0x20},
    {KEY_F, 'F', N, 0x21},
    {KEY_G, 'G', N, 0x22},
    {KEY_H, 'H', N, 0x23},
    {KEY_J, 'J', N, 0x24},
    {KEY_K, 'K', N, 0x25},
    {KEY_L, 'L', N, 0x26},
    {KEY_SEMICOLON, 0xBA, N, 0x27},   // VK_OEM_1
    {KEY_APOSTROPHE, 0xDE, N, 0x28},  // VK_OEM_7
    {KEY_GRAVE, 0xC0, N, 0x29},       // VK_OEM_3
    {KEY_LEFTSHIFT, 0xA0, N, 0x2A},   // VK_LSHIFT
    {KEY_BACKSLASH, 0xDC, N, 0x2B},   // VK_OEM_5
    {KEY_Z, 'Z', N, 0x2C},
    {KEY_X, 'X', N, 0x2D},
    {KEY_C, 'C', N, 0x2E},
    {KEY_V, 'V', N, 0x2F},
    {KEY_B, 'B', N, 0x30},
    {KEY_N, 'N', N, 0x31},
    {KEY_M, 'M', N, 0x32},
    {KEY_COMMA, 0xBC, N, 0x33},       // VK_OEM_COMMA
    {KEY_DOT, 0xBE, N, 0x34},         // VK_OEM_PERIOD
    {KEY_SLASH, 0xBF, N, 0x35},       // VK_OEM_2
    {KEY_RIGHTSHIFT, 0xA1, N, 0x36},  // VK_RSHIFT
    {KEY_KPASTERISK, 0x6A, N, 0x37},  // VK_MULTIPLY
    {KEY_LEFTALT, 0xA4, N, 0x38},     // VK_LMENU
    {KEY_SPACE, 0x20, N, 0x39},
    {KEY_CAPSLOCK, 0x14, N, 0x3A},
    {KEY_F1, 0x70, N, 0x3B},
    {KEY_F2, 0x71, N, 0x3C},
    {KEY_F3, 0x72, N, 0x3D},
    {KEY_F4, 0x73, N, 0x3E},
    {KEY_F5, 0x74, N, 0x3F},
    {KEY_F6, 0x75, N, 0x40},
    {KEY_F7, 0x76, N, 0x41},
    {KEY_F8, 0x77, N, 0x42},
    {KEY_F9, 0x78, N, 0x43},
    {KEY_F10, 0x79, N, 0x44},
    {KEY_NUMLOCK, 0x90, E, 0x45},  // the hook reports Num Lock as extended
    {KEY_SCROLLLOCK, 0x91, N, 0x46},
    {KEY_KP7, 0x67, N, 0x47},  // VK_NUMPAD7
    {KEY_KP8, 0x68, N, 0x48},
    {KEY_KP9, 0x69, N, 0x49},
    {KEY_KPMINUS, 0x6D, N, 0x4A},  // VK_SUBTRACT
    {KEY_KP4, 0x64, N, 0x4B},
    {KEY_KP5, 0x65, N, 0x4C},
    {KEY_KP6, 0x66, N, 0x4D},
    {KEY_KPPLUS, 0x6B, N, 0x4E},  // VK_ADD
    {KEY_KP1, 0x61, N, 0x4F},
    {KEY_KP2, 0x62, N, 0x50},
    {KEY_KP3, 0x63, N, 0x51},
    {KEY_KP0, 0x60, N, 0x52},
    {KEY_KPDOT, 0x6E, N, 0x53},  // VK_DECIMAL
    {KEY_102ND, 0xE2, N, 0x56},  // VK_OEM_102
    {KEY_F11, 0x7A, N, 0x57},
    {KEY_F12, 0x7B, N, 0x58},
    {KEY_F13, 0x7C, N, 0x64},
    {KEY_F14, 0x7D, N, 0x65},
    {KEY_F15, 0x7E, N, 0x66},
    {KEY_F16, 0x7F, N, 0x67},
    {KEY_F17, 0x80, N, 0x68},
    {KEY_F18, 0x81, N, 0x69},
    {KEY_F19, 0x82, N, 0x6A},
    {KEY_F20, 0x83, N, 0x6B},
    {KEY_F21, 0x84, N, 0x6C},
    {KEY_F22, 0x85, N, 0x6D},
    {KEY_F23, 0x86, N, 0x6E},
    {KEY_F24, 0x87, N, 0x76},
    {KEY_RO, 0xC1, N, 0x73},        // VK_ABNT_C1
    {KEY_HENKAN, 0x1C, N, 0x79},    // VK_CONVERT
    {KEY_MUHENKAN, 0x1D, N, 0x7B},  // VK_NONCONVERT
    {KEY_KPENTER, 0x0D, E, 0x1C},
    {KEY_RIGHTCTRL, 0xA3, E, 0x1D},  // VK_RCONTROL
    {KEY_KPSLASH, 0x6F, E, 0x35},    // VK_DIVIDE
    {KEY_SYSRQ, 0x2C, E, 0x37},      // VK_SNAPSHOT (Print Screen)
    {KEY_RIGHTALT, 0xA5, E, 0x38},   // VK_RMENU
    {KEY_HOME, 0x24, E, 0x47},
    {KEY_UP, 0x26, E, 0x48},
    {KEY_PAGEUP, 0x21, E, 0x49},  // VK_PRIOR
    {KEY_LEFT, 0x25, E, 0x4B},
    {KEY_RIGHT, 0x27, E, 0x4D},
    {KEY_END, 0x23, E, 0x4F},
    {KEY_DOWN, 0x28, E, 0x50},
    {KEY_PAGEDOWN, 0x22, E, 0x51},  // VK_NEXT
    {KEY_INSERT, 0x2D, E, 0x52},
    {KEY_DELETE, 0x2E, E, 0x53},
    {KEY_PAUSE, 0x13, N, 0x45},
    {KEY_LEFTMETA, 0x5B, E, 0x5B},   // VK_LWIN
    {KEY_RIGHTMETA, 0x5C, E, 0x5C},  // VK_RWIN
    {KEY_COMPOSE, 0x5D, E, 0x5D},    // VK_APPS (menu key)
    {KEY_SLEEP, 0x5F, E, 0x5F},
    // Media keys.
    {KEY_MUTE, 0xAD, E, 0x20},
    {KEY_VOLUMEDOWN, 0xAE, E, 0x2E},
    {KEY_VOLUMEUP, 0xAF, E, 0x30},
    {KEY_NEXTSONG, 0xB0, E, 0x19},
    {KEY_PREVIOUSSONG, 0xB1, E, 0x10},
    {KEY_STOPCD, 0xB2, E, 0x24},
    {KEY_PLAYPAUSE, 0xB3, E, 0x22},
    {KEY_MAIL, 0xB4, E, 0x6C},      // VK_LAUNCH_MAIL
    {KEY_MEDIA, 0xB5, E, 0x6D},     // VK_LAUNCH_MEDIA_SELECT
    {KEY_COMPUTER, 0xB6, E, 0x6B},  // VK_LAUNCH_APP1
    {KEY_CALC, 0xB7, E, 0x21},      // VK_LAUNCH_APP2
    // Browser keys.
    {KEY_BACK, 0xA6, E, 0x6A},
    {KEY_FORWARD, 0xA7, E, 0x69},
    {KEY_REFRESH, 0xA8, E, 0x67},
    {KEY_STOP, 0xA9, E, 0x68},
    {KEY_SEARCH, 0xAA, E, 0x65},
    {KEY_BOOKMARKS, 0xAB, E, 0x66},  // VK_BROWSER_FAVORITES
    {KEY_HOMEPAGE, 0xAC, E, 0x32},
    // Generic modifiers, sent as the left key.
    {KEY_LEFTSHIFT, 0x10, N, 0x2A, true},  // VK_SHIFT
    {KEY_LEFTCTRL, 0x11, N, 0x1D, true},   // VK_CONTROL
    {KEY_LEFTALT, 0x12, N, 0x38, true},    // VK_MENU
};

// Direct indexes, built once, so that every lookup on the hook's path is O(1).
struct Indexes {
    std::array<const KeyTableEntry*, KEY_CNT> byEvdev{};
    std::array<const KeyTableEntry*, 256> byVk{};          // not extended, or the only one
    std::array<const KeyTableEntry*, 256> byVkExtended{};  // extended, or the only one

    Indexes() {
        for (const KeyTableEntry& k : kKeys) {
            if (!k.virtualKeyOnly && !byEvdev[k.evdevCode]) byEvdev[k.evdevCode] = &k;
            auto& exact = k.extended ? byVkExtended : byVk;
            auto& other = k.extended ? byVk : byVkExtended;
            if (!exact[k.vkCode] || exact[k.vkCode]->extended != k.extended) exact[k.vkCode] = &k;
            if (!other[k.vkCode]) other[k.vkCode] = &k;
        }
    }
};

const Indexes& TheIndexes() {
    static const Indexes indexes;
    return indexes;
}

}  // namespace

std::span<const KeyTableEntry> KeyTable() {
    return kKeys;
}

const KeyTableEntry* FindKeyByEvdevCode(uint16_t evdevCode) {
    return evdevCode < KEY_CNT ? TheIndexes().byEvdev[evdevCode] : nullptr;
}

const KeyTableEntry* FindKeyByVirtualKey(uint32_t vkCode, bool extended) {
    if (vkCode > 0xFF) return nullptr;
    return extended ? TheIndexes().byVkExtended[vkCode] : TheIndexes().byVk[vkCode];
}

uint16_t EvdevCodeOfKeyCode(int32_t keyCode) {
    if (keyCode < 0 || keyCode > 0x1FF) return 0;
    const KeyTableEntry* k = FindKeyByVirtualKey(keyCode & 0xFF, (keyCode & 0x100) != 0);
    return k ? k->evdevCode : 0;
}

uint32_t MapVirtualKey(uint32_t code, uint32_t mapType) {
    if (mapType != 0 || code > 0xFF) return 0;
    const KeyTableEntry* k = FindKeyByVirtualKey(code, false);
    return k ? k->scanCode : 0;
}

}  // namespace keylume

#pragma once

#include <cstdint>

namespace keylume {

// The report descriptor of the uhid test keyboard: a keyboard collection
// (report 1) and the vendor collection the utility talks to (report 7, an
// 8-byte feature report and an 8-byte output report, the id byte included).
inline constexpr uint8_t kVirtualKeyboardDescriptor[] = {
    0x05, 0x01,                    // Usage Page (Generic Desktop)
    0x09, 0x06,                    // Usage (Keyboard)
    0xA1, 0x01,                    // Collection (Application)
    0x85, 0x01,                    //   Report ID (1)
    0x05, 0x07,                    //   Usage Page (Keyboard/Keypad)
    0x19, 0xE0, 0x29, 0xE7,        //   Usage Minimum (224), Usage Maximum (231)
    0x15, 0x00, 0x25, 0x01,        //   Logical Minimum (0), Logical Maximum (1)
    0x75, 0x01, 0x95, 0x08,        //   Report Size (1), Report Count (8)
    0x81, 0x02,                    //   Input (Data, Variable, Absolute): modifiers
    0x75, 0x08, 0x95, 0x01,        //   Report Size (8), Report Count (1)
    0x81, 0x01,                    //   Input (Constant): reserved byte
    0x05, 0x08,                    //   Usage Page (LEDs)
    0x19, 0x01, 0x29, 0x05,        //   Usage Minimum (1), Usage Maximum (5)
    0x75, 0x01, 0x95, 0x05,        //   Report Size (1), Report Count (5)
    0x91, 0x02,                    //   Output (Data, Variable, Absolute): LEDs
    0x75, 0x03, 0x95, 0x01,        //   Report Size (3), Report Count (1)
    0x91, 0x01,                    //   Output (Constant): padding
    0x05, 0x07,                    //   Usage Page (Keyboard/Keypad)
    0x19, 0x00, 0x2A, 0xFF, 0x00,  // Usage Minimum (0), Usage Maximum (255)
    0x15, 0x00, 0x26, 0xFF, 0x00,  // Logical Minimum (0), Logical Maximum (255)
    0x75, 0x08, 0x95, 0x06,        //   Report Size (8), Report Count (6)
    0x81, 0x00,                    //   Input (Data, Array): keys
    0xC0,                          // End Collection
    0x06, 0x00, 0xFF,              // Usage Page (Vendor 0xFF00)
    0x09, 0x01,                    // Usage (1)
    0xA1, 0x01,                    // Collection (Application)
    0x85, 0x07,                    //   Report ID (7)
    0x15, 0x00, 0x26, 0xFF, 0x00,  // Logical Minimum (0), Logical Maximum (255)
    0x75, 0x08, 0x95, 0x07,        //   Report Size (8), Report Count (7)
    0x09, 0x01, 0xB1, 0x02,        //   Usage (1), Feature (Data, Variable, Absolute)
    0x09, 0x02, 0x91, 0x02,        //   Usage (2), Output (Data, Variable, Absolute)
    0xC0,                          // End Collection
};

}  // namespace keylume

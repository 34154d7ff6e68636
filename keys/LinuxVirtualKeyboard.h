#pragma once

#include <bitset>
#include <memory>
#include <mutex>
#include <string>

#include "keys/IVirtualKeyboard.h"

struct libevdev;
struct libevdev_uinput;

namespace keylume {

// Identity of the utility's own uinput keyboard; device scans skip it.
inline constexpr const char* kVirtualKeyboardName = "Keylume virtual keyboard";
inline constexpr uint16_t kVirtualKeyboardVendor = 0x4B4C;
inline constexpr uint16_t kVirtualKeyboardProduct = 0xFFFE;  // apart from the keyboard's own

// The uinput keyboard that passed-on events and synthesised strokes are
// written to. It has every keyboard key, the scan-code report and the LEDs,
// but no autorepeat of its own: repeats are forwarded from the keyboards, and
// a down written for a key already held goes out as a repeat.
class LinuxVirtualKeyboard final : public IVirtualKeyboard {
  public:
    // Null, with `error` naming what failed (for example "cannot open
    // /dev/uinput: Permission denied"), when the device cannot be created.
    static std::unique_ptr<LinuxVirtualKeyboard> Create(std::string& error);
    ~LinuxVirtualKeyboard() override;  // releases held keys, destroys the device

    bool WriteKey(uint16_t evdevCode, int32_t value) override;
    bool WriteEvent(uint16_t type, uint16_t code, int32_t value) override;
    bool IsKeyDown(uint16_t evdevCode) const override;
    void ReleaseAllKeys() override;

    // The uinput descriptor: readable when the desktop sets the LEDs.
    int Fd() const;
    // The device's sysfs path (under /sys/devices/virtual/input), may be empty.
    std::string SysPath() const;
    // Its /dev/input/event node, may be empty.
    std::string DevNode() const;

  private:
    LinuxVirtualKeyboard() = default;
    bool Write(uint16_t type, uint16_t code, int32_t value);

    libevdev* device_ = nullptr;
    libevdev_uinput* uinput_ = nullptr;
    int fd_ = -1;
    mutable std::mutex lock_;
    std::bitset<0x300> held_;  // guarded by lock_
};

}  // namespace keylume

#pragma once

#include <cstdint>

namespace keylume {

// What carrying out a key assignment needs from the desktop. Linux:
// LinuxHostServices; tests use a fake.
class IHostServices {
  public:
    virtual ~IHostServices() = default;
    // Sends one key stroke: `vk` a virtual-key code, `flags` KEYEVENTF_KEYUP and
    // KEYEVENTF_EXTENDEDKEY, `extraInfo` the marker. Called on the UI thread
    // and on the device worker thread.
    virtual void SendKeyStroke(uint8_t vk, uint32_t scanCode, uint32_t flags,
                               uint32_t extraInfo) = 0;
    // Opens `path` with `arguments`, as the desktop's "open" would; either may
    // be null. Failures are printed on standard error, never shown.
    virtual void OpenPath(const char* path, const char* arguments) = 0;
    virtual void LockWorkStation() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
};

}  // namespace keylume

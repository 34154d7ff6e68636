#pragma once

// A uinput keyboard standing for a real one, for the tests of the real
// evdev/uinput path (they run where /dev/uinput exists, e.g. in the VM).
#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <unistd.h>

#include <string>

namespace keylume::testing {

class UinputTestKeyboard {
  public:
    explicit UinputTestKeyboard(const char* name) {
        fd_ = open("/dev/uinput", O_RDWR | O_CLOEXEC);
        libevdev* dev = libevdev_new();
        libevdev_set_name(dev, name);
        libevdev_set_id_bustype(dev, BUS_USB);
        libevdev_set_id_vendor(dev, 0x1234);
        libevdev_set_id_product(dev, 0xABCD);
        libevdev_enable_event_type(dev, EV_KEY);
        for (unsigned code = KEY_ESC; code <= KEY_MICMUTE; ++code)
            libevdev_enable_event_code(dev, EV_KEY, code, nullptr);
        libevdev_enable_event_type(dev, EV_MSC);
        libevdev_enable_event_code(dev, EV_MSC, MSC_SCAN, nullptr);
        if (fd_ >= 0) libevdev_uinput_create_from_device(dev, fd_, &uinput_);
        libevdev_free(dev);
    }
    ~UinputTestKeyboard() {
        if (uinput_) libevdev_uinput_destroy(uinput_);
        if (fd_ >= 0) close(fd_);
    }
    UinputTestKeyboard(const UinputTestKeyboard&) = delete;
    UinputTestKeyboard& operator=(const UinputTestKeyboard&) = delete;

    bool ok() const { return uinput_ != nullptr; }
    std::string DevNode() const {
        const char* node = uinput_ ? libevdev_uinput_get_devnode(uinput_) : nullptr;
        return node ? node : "";
    }
    // One key event in a report of its own, with its scan code, as a USB keyboard sends it.
    void Key(uint16_t code, int value) {
        libevdev_uinput_write_event(uinput_, EV_MSC, MSC_SCAN, 0x70000 + code);
        libevdev_uinput_write_event(uinput_, EV_KEY, code, value);
        libevdev_uinput_write_event(uinput_, EV_SYN, SYN_REPORT, 0);
    }

  private:
    int fd_ = -1;
    libevdev_uinput* uinput_ = nullptr;
};

}  // namespace keylume::testing

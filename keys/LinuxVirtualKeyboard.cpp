/*
 * Creates the utility's uinput keyboard and writes key and other events to it. It tracks which
 * keys it holds down, so that a second down becomes a repeat and every held key can be released.
 * One mutex guards the held set and each write, so a key event and its SYN_REPORT from one caller
 * are never split by another thread's events.
 */
#include "keys/LinuxVirtualKeyboard.h"

#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace keylume {
namespace {

constexpr uint16_t kLastKeyboardKey = 0xFF;
// Keys above the buttons block; the joystick "trigger happy" buttons from
// 0x2C0 on are left out so that the device is never taken for a game pad.
constexpr uint16_t kFirstHighKey = KEY_OK;
constexpr uint16_t kLastHighKey = 0x2BF;

}  // namespace

std::unique_ptr<LinuxVirtualKeyboard> LinuxVirtualKeyboard::Create(std::string& error) {
    // O_CLOEXEC keeps the descriptor out of programs started by this process.
    const int fd = open("/dev/uinput", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot open /dev/uinput: ") + std::strerror(errno);
        return nullptr;
    }
    // From here each early return destroys the object, whose destructor closes fd_ and frees
    // device_. Because uinput_ is still null then, no key releases are written to a device that
    // was never made.
    std::unique_ptr<LinuxVirtualKeyboard> keyboard(new LinuxVirtualKeyboard);
    keyboard->fd_ = fd;
    libevdev* dev = libevdev_new();
    keyboard->device_ = dev;
    libevdev_set_name(dev, kVirtualKeyboardName);
    libevdev_set_id_bustype(dev, BUS_VIRTUAL);
    libevdev_set_id_vendor(dev, kVirtualKeyboardVendor);
    libevdev_set_id_product(dev, kVirtualKeyboardProduct);
    libevdev_set_id_version(dev, 1);
    libevdev_enable_event_type(dev, EV_KEY);
    // Codes from KEY_ESC to kLastKeyboardKey, then the high block; the button codes between the
    // two are left out.
    for (unsigned code = KEY_ESC; code <= kLastKeyboardKey; ++code)
        libevdev_enable_event_code(dev, EV_KEY, code, nullptr);
    for (unsigned code = kFirstHighKey; code <= kLastHighKey; ++code)
        libevdev_enable_event_code(dev, EV_KEY, code, nullptr);
    libevdev_enable_event_type(dev, EV_MSC);
    libevdev_enable_event_code(dev, EV_MSC, MSC_SCAN, nullptr);
    libevdev_enable_event_type(dev, EV_LED);
    for (unsigned led : {LED_NUML, LED_CAPSL, LED_SCROLLL, LED_COMPOSE, LED_KANA})
        libevdev_enable_event_code(dev, EV_LED, led, nullptr);

    // A failure comes back as a negative errno, hence strerror(-rc).
    const int rc = libevdev_uinput_create_from_device(dev, fd, &keyboard->uinput_);
    if (rc != 0) {
        error =
            std::string("cannot create the virtual keyboard on /dev/uinput: ") + std::strerror(-rc);
        return nullptr;
    }
    return keyboard;
}

LinuxVirtualKeyboard::~LinuxVirtualKeyboard() {
    if (uinput_) {
        // The ups go out while the device still exists, so no key of this device is left down.
        ReleaseAllKeys();
        libevdev_uinput_destroy(uinput_);
    }
    if (device_) libevdev_free(device_);
    if (fd_ >= 0) close(fd_);
}

bool LinuxVirtualKeyboard::Write(uint16_t type, uint16_t code, int32_t value) {
    return libevdev_uinput_write_event(uinput_, type, code, value) == 0;
}

bool LinuxVirtualKeyboard::WriteKey(uint16_t evdevCode, int32_t value) {
    // A code outside the held set is refused before the lock is taken, and nothing is written.
    if (evdevCode >= held_.size()) return false;
    std::lock_guard guard(lock_);
    if (value != 0) {
        // Any nonzero value counts as a down. A first down goes out with 1, and a down for a key
        // already held goes out with 2, a repeat.
        value = held_.test(evdevCode) ? 2 : 1;
        held_.set(evdevCode);
    } else {
        held_.reset(evdevCode);
    }
    const bool ok = Write(EV_KEY, evdevCode, value);
    // The SYN_REPORT is written even when the key event failed, and the result is false when
    // either write failed.
    return Write(EV_SYN, SYN_REPORT, 0) && ok;
}

bool LinuxVirtualKeyboard::WriteEvent(uint16_t type, uint16_t code, int32_t value) {
    std::lock_guard guard(lock_);
    return Write(type, code, value);
}

bool LinuxVirtualKeyboard::IsKeyDown(uint16_t evdevCode) const {
    std::lock_guard guard(lock_);
    return evdevCode < held_.size() && held_.test(evdevCode);
}

void LinuxVirtualKeyboard::ReleaseAllKeys() {
    std::lock_guard guard(lock_);
    bool any = false;
    // One up per held key, then a single SYN_REPORT, and none at all when nothing was held.
    for (size_t code = 0; code < held_.size(); ++code) {
        if (!held_.test(code)) continue;
        Write(EV_KEY, static_cast<uint16_t>(code), 0);
        any = true;
    }
    held_.reset();
    if (any) Write(EV_SYN, SYN_REPORT, 0);
}

int LinuxVirtualKeyboard::Fd() const {
    return fd_;
}

std::string LinuxVirtualKeyboard::SysPath() const {
    const char* path = libevdev_uinput_get_syspath(uinput_);
    // Empty when libevdev gives no path.
    return path ? path : "";
}

std::string LinuxVirtualKeyboard::DevNode() const {
    const char* node = libevdev_uinput_get_devnode(uinput_);
    return node ? node : "";
}

}  // namespace keylume

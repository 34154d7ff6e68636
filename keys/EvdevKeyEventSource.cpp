#include "keys/EvdevKeyEventSource.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "keys/KeyAccessHelp.h"

namespace keylume {
namespace {

constexpr int kGrabRetryMs = 20;

int64_t MonotonicNowUs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t EventTimeUs(const input_event& ev) {
    return int64_t(ev.input_event_sec) * 1000000 + ev.input_event_usec;
}

// A full keyboard as udev's input_id tells one: Esc, the digits and Q to D.
// Devices that also move a pointer are left alone.
bool IsPlainKeyboard(libevdev* dev) {
    if (!libevdev_has_event_type(dev, EV_KEY)) return false;
    if (libevdev_has_event_type(dev, EV_REL) || libevdev_has_event_type(dev, EV_ABS)) return false;
    for (unsigned code = KEY_ESC; code <= KEY_D; ++code)
        if (!libevdev_has_event_code(dev, EV_KEY, code)) return false;
    return true;
}

bool IsOurVirtualKeyboard(libevdev* dev) {
    const char* name = libevdev_get_name(dev);
    return name && std::strcmp(name, kVirtualKeyboardName) == 0 &&
           libevdev_get_id_vendor(dev) == kVirtualKeyboardVendor &&
           libevdev_get_id_product(dev) == kVirtualKeyboardProduct;
}

bool AnyKeyDown(int fd) {
    unsigned char keys[KEY_MAX / 8 + 1] = {};
    if (ioctl(fd, EVIOCGKEY(sizeof keys), keys) < 0) return false;
    for (unsigned char byte : keys)
        if (byte) return true;
    return false;
}

bool IsKeyDownNow(int fd, uint16_t code) {
    unsigned char keys[KEY_MAX / 8 + 1] = {};
    if (ioctl(fd, EVIOCGKEY(sizeof keys), keys) < 0) return false;
    return (keys[code / 8] >> (code % 8)) & 1;
}

bool IsEventNode(const char* devNode) {
    return devNode && std::strncmp(devNode, "/dev/input/event", 16) == 0;
}

// Whether udev takes the node for a keyboard; without udev's data every
// event node might be one.
bool MayBeKeyboard(udev_device* device) {
    const char* keyboard = udev_device_get_property_value(device, "ID_INPUT_KEYBOARD");
    if (keyboard) return std::strcmp(keyboard, "1") == 0;
    return udev_device_get_property_value(device, "ID_INPUT") == nullptr;
}

}  // namespace

EvdevKeyEventSource::EvdevKeyEventSource(LinuxVirtualKeyboard& output, PollFunction poll)
    : out_(output), poll_(std::move(poll)) {}

EvdevKeyEventSource::~EvdevKeyEventSource() {
    Stop();
}

bool EvdevKeyEventSource::Start(IKeyEventHandler& handler) {
    if (thread_.joinable()) return true;
    handler_ = &handler;
    deniedReported_ = false;
    udev_ = udev_new();
    if (!udev_) {
        std::fprintf(stderr, "keylume: key assignments are off: udev is not available\n");
        return false;
    }
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_) {
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "input", nullptr);
        if (udev_monitor_enable_receiving(monitor_) < 0) {
            udev_monitor_unref(monitor_);
            monitor_ = nullptr;
        }
    }

    int denied = 0;
    udev_enumerate* scan = udev_enumerate_new(udev_);
    udev_enumerate_add_match_subsystem(scan, "input");
    udev_enumerate_scan_devices(scan);
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(scan)) {
        udev_device* device = udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry));
        if (!device) continue;
        const char* devNode = udev_device_get_devnode(device);
        if (IsEventNode(devNode) && AddDevice(devNode) == AddResult::Denied &&
            MayBeKeyboard(device))
            ++denied;
        udev_device_unref(device);
    }
    udev_enumerate_unref(scan);

    if (keyboards_.empty() && denied > 0) {
        std::fprintf(stderr,
                     "keylume: key assignments are off: the keyboards' /dev/input/event* nodes "
                     "cannot be read (permission denied); %s\n",
                     kKeyAccessHelp);
        Cleanup();
        return false;
    }
    ReportDenied(denied);
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd_ < 0) {
        std::fprintf(stderr, "keylume: key assignments are off: %s\n", std::strerror(errno));
        Cleanup();
        return false;
    }
    PublishGrabbed();
    thread_ = std::thread(&EvdevKeyEventSource::Run, this);
    return true;
}

void EvdevKeyEventSource::Stop() {
    if (thread_.joinable()) {
        const uint64_t one = 1;
        ssize_t ignored = write(stopFd_, &one, sizeof one);
        (void)ignored;
        thread_.join();
    }
    Cleanup();
}

void EvdevKeyEventSource::Cleanup() {
    ReleaseKeyboards();
    if (stopFd_ >= 0) close(stopFd_);
    stopFd_ = -1;
    if (monitor_) udev_monitor_unref(monitor_);
    monitor_ = nullptr;
    if (udev_) udev_unref(udev_);
    udev_ = nullptr;
    handler_ = nullptr;
}

EvdevKeyEventSource::AddResult EvdevKeyEventSource::AddDevice(const std::string& devNode) {
    for (const Keyboard& k : keyboards_)
        if (k.devNode == devNode) return AddResult::Skipped;
    int fd = open(devNode.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM))
        fd = open(devNode.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // LEDs cannot be set then
    if (fd < 0) return (errno == EACCES || errno == EPERM) ? AddResult::Denied : AddResult::Skipped;

    libevdev* dev = nullptr;
    bool wanted = false;
    if (libevdev_new_from_fd(fd, &dev) == 0) {
        wanted = IsPlainKeyboard(dev) && !IsOurVirtualKeyboard(dev) && devNode != out_.DevNode();
        libevdev_free(dev);
    }
    if (!wanted) {
        close(fd);
        return AddResult::Skipped;
    }
    int clock = CLOCK_MONOTONIC;
    ioctl(fd, EVIOCSCLOCKID, &clock);
    Keyboard& k = keyboards_.emplace_back();
    k.devNode = devNode;
    k.fd = fd;
    TryGrab(k);
    return AddResult::Added;
}

bool EvdevKeyEventSource::TryGrab(Keyboard& k) {
    if (k.grabbed || k.fd < 0) return true;
    if (AnyKeyDown(k.fd)) return false;
    const int64_t before = MonotonicNowUs();
    if (ioctl(k.fd, EVIOCGRAB, 1) != 0) {
        // Another program (a key remapper) has it: its keys stay with that one.
        std::fprintf(stderr, "keylume: %s is grabbed by another program; its keys are not hooked\n",
                     k.devNode.c_str());
        Forget(k, false);
        return true;
    }
    if (AnyKeyDown(k.fd)) {  // pressed in between: the desktop saw the press
        ioctl(k.fd, EVIOCGRAB, 0);
        return false;
    }
    k.grabbed = true;
    grabsChanged_ = true;
    k.grabbedAtUs = before;
    return true;
}

void EvdevKeyEventSource::Forget(Keyboard& k, bool ungrab) {
    if (k.fd < 0) return;
    // Its held keys are released through the hook, so that the listeners and
    // the Alt state see the releases too, then on the virtual keyboard.
    for (size_t code = 0; code < k.held.size() && handler_; ++code) {
        if (!k.held.test(code)) continue;
        const RawKeyEvent raw{static_cast<uint16_t>(code), 0,
                              static_cast<uint32_t>(MonotonicNowUs() / 1000)};
        PassOnKeyEvent(out_, k.held, raw, handler_->OnKeyEvent(raw));
    }
    ReleaseHeldKeys(out_, k.held);
    if (k.grabbed && ungrab) ioctl(k.fd, EVIOCGRAB, 0);
    close(k.fd);
    k.fd = -1;
    k.grabbed = false;
    grabsChanged_ = true;
}

void EvdevKeyEventSource::ReadKeyboard(Keyboard& k) {
    input_event events[64];
    for (;;) {
        const ssize_t n = read(k.fd, events, sizeof events);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        if (n <= 0) {  // gone (ENODEV) or failing: forget it
            Forget(k, errno != ENODEV);
            return;
        }
        for (size_t i = 0; i < size_t(n) / sizeof(input_event); ++i) {
            const input_event& ev = events[i];
            if (!k.grabbed || EventTimeUs(ev) < k.grabbedAtUs) continue;
            HandleEvent(k, ev.type, ev.code, ev.value, EventTimeUs(ev));
        }
    }
}

void EvdevKeyEventSource::HandleEvent(Keyboard& k, uint16_t type, uint16_t code, int32_t value,
                                      int64_t timeUs) {
    if (k.dropping) {
        if (type == EV_SYN && code == SYN_REPORT) {
            k.dropping = false;
            Resync(k);
        }
        return;
    }
    if (type == EV_SYN && code == SYN_DROPPED) {
        k.dropping = true;
        return;
    }
    if (type == EV_SYN && code == SYN_REPORT) {
        if (synPending_) out_.WriteEvent(EV_SYN, SYN_REPORT, 0);
        synPending_ = false;
        return;
    }
    if (type == EV_KEY) {
        const RawKeyEvent raw{code, value, static_cast<uint32_t>(timeUs / 1000)};
        const KeyVerdict verdict = handler_->OnKeyEvent(raw);
        PassOnKeyEvent(out_, k.held, raw, verdict);
        if (verdict.passOn) synPending_ = false;  // WriteKey ended its own report
        return;
    }
    out_.WriteEvent(type, code, value);
    synPending_ = true;
}

// After lost events: keys held on the virtual keyboard that are up by now
// are released through the hook, as if their release had been read.
void EvdevKeyEventSource::Resync(Keyboard& k) {
    for (size_t code = 0; code < k.held.size(); ++code) {
        if (!k.held.test(code) || IsKeyDownNow(k.fd, static_cast<uint16_t>(code))) continue;
        const RawKeyEvent raw{static_cast<uint16_t>(code), 0,
                              static_cast<uint32_t>(MonotonicNowUs() / 1000)};
        PassOnKeyEvent(out_, k.held, raw, handler_->OnKeyEvent(raw));
    }
}

void EvdevKeyEventSource::ReadMonitor() {
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const char* action = udev_device_get_action(device);
        const char* devNode = udev_device_get_devnode(device);
        if (action && IsEventNode(devNode)) {
            if (std::strcmp(action, "add") == 0) {
                if (AddDevice(devNode) == AddResult::Denied && MayBeKeyboard(device))
                    ReportDenied(1);
            } else if (std::strcmp(action, "remove") == 0) {
                for (Keyboard& k : keyboards_)
                    if (k.devNode == devNode) Forget(k, false);
            }
        }
        udev_device_unref(device);
    }
}

// LEDs the desktop sets on the virtual keyboard go to every grabbed keyboard.
void EvdevKeyEventSource::ForwardLeds() {
    input_event events[16];
    for (;;) {
        const ssize_t n = read(out_.Fd(), events, sizeof events);
        if (n <= 0) return;
        for (size_t i = 0; i < size_t(n) / sizeof(input_event); ++i) {
            if (events[i].type != EV_LED) continue;
            input_event led[2] = {};
            led[0].type = EV_LED;
            led[0].code = events[i].code;
            led[0].value = events[i].value;
            led[1].type = EV_SYN;
            led[1].code = SYN_REPORT;
            for (Keyboard& k : keyboards_)
                if (k.grabbed) {
                    ssize_t ignored = write(k.fd, led, sizeof led);
                    (void)ignored;
                }
        }
    }
}

// Keyboards whose event node may not be opened while others are hooked: said
// once, so that a keyboard that ignores its assignments is explained.
void EvdevKeyEventSource::ReportDenied(int keyboards) {
    if (keyboards <= 0 || deniedReported_) return;
    deniedReported_ = true;
    std::fprintf(stderr,
                 "keylume: key assignments are off for %d keyboard%s: /dev/input/event* cannot "
                 "be read (permission denied); %s\n",
                 keyboards, keyboards == 1 ? "" : "s", kKeyAccessHelp);
}

// Releases the keys every keyboard holds on the virtual keyboard and ungrabs
// them all: the input thread is about to end and nobody would read them.
void EvdevKeyEventSource::ReleaseKeyboards() {
    for (Keyboard& k : keyboards_) Forget(k, true);
    keyboards_.clear();
    out_.ReleaseAllKeys();
    PublishGrabbed();
}

void EvdevKeyEventSource::PublishGrabbed() {
    grabsChanged_ = false;
    std::vector<std::string> nodes;
    for (const Keyboard& k : keyboards_)
        if (k.grabbed) nodes.push_back(k.devNode);
    std::lock_guard guard(grabbedLock_);
    grabbed_ = std::move(nodes);
}

std::vector<std::string> EvdevKeyEventSource::GrabbedDevNodes() const {
    std::lock_guard guard(grabbedLock_);
    return grabbed_;
}

void EvdevKeyEventSource::Run() {
    std::vector<pollfd> fds;
    std::vector<Keyboard*> polled;
    for (;;) {
        std::erase_if(keyboards_, [](const Keyboard& k) { return k.fd < 0; });
        bool waiting = false;
        for (Keyboard& k : keyboards_)
            if (!k.grabbed && !TryGrab(k)) waiting = true;
        // Only when a grab came or went: this runs once per batch of events.
        if (grabsChanged_) PublishGrabbed();

        fds.clear();
        polled.clear();
        fds.push_back({stopFd_, POLLIN, 0});
        fds.push_back({out_.Fd(), POLLIN, 0});
        fds.push_back({monitor_ ? udev_monitor_get_fd(monitor_) : -1, POLLIN, 0});
        for (Keyboard& k : keyboards_) {
            fds.push_back({k.fd, POLLIN, 0});
            polled.push_back(&k);
        }
        const int ready = poll_(fds.data(), fds.size(), waiting ? kGrabRetryMs : -1);
        if (ready < 0 && errno != EINTR) {
            // Grabbed keyboards that nobody reads would leave the desktop
            // without a keyboard until the utility exits.
            std::fprintf(stderr,
                         "keylume: key assignments are off: waiting for key events failed: %s\n",
                         std::strerror(errno));
            ReleaseKeyboards();
            return;
        }
        if (ready <= 0) continue;
        if (fds[0].revents) break;
        if (fds[1].revents & POLLIN) ForwardLeds();
        if (fds[2].revents & POLLIN) ReadMonitor();
        for (size_t i = 0; i < polled.size(); ++i)
            if (fds[i + 3].revents && polled[i]->fd >= 0) ReadKeyboard(*polled[i]);
    }
}

}  // namespace keylume

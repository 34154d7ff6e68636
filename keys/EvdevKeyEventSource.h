#pragma once

#include <atomic>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include "keys/IKeyEventSource.h"
#include "keys/KeyPassOn.h"
#include "keys/LinuxVirtualKeyboard.h"

struct udev;
struct udev_monitor;

namespace keylume {

// The hook's event source on Linux: grabs every keyboard's evdev node, and
// keyboards that arrive later (a udev monitor on "input"), reads them on an
// input thread and writes the verdict on each key event to the virtual
// keyboard. Never grabs the virtual keyboard itself, nor devices that also
// move a pointer (their pointer events could not be passed on).
//
// A keyboard is grabbed only once none of its keys is held, so that a key
// pressed before the grab is released for the desktop. Non-key events are
// passed on unchanged; the LEDs the desktop sets on the virtual keyboard are
// set on every grabbed keyboard. A keyboard that goes away or fails to read
// is forgotten, after its held keys are released on the virtual keyboard.
class EvdevKeyEventSource final : public IKeyEventSource {
  public:
    explicit EvdevKeyEventSource(LinuxVirtualKeyboard& output);
    ~EvdevKeyEventSource() override;

    // False, with one line on standard error saying how to grant access, when
    // keyboards exist but none of their event nodes can be opened.
    bool Start(IKeyEventHandler& handler) override;
    // Releases held keys, ungrabs every keyboard and ends the input thread.
    void Stop() override;

    // The event nodes grabbed now (for tests and diagnostics).
    std::vector<std::string> GrabbedDevNodes() const;

  private:
    struct Keyboard {
        std::string devNode;
        int fd = -1;
        bool grabbed = false;
        int64_t grabbedAtUs = 0;  // events stamped earlier reached the desktop already
        bool dropping = false;    // events were lost: skip to the next report
        HeldKeys held;
    };
    enum class AddResult { Added, Skipped, Denied };

    AddResult AddDevice(const std::string& devNode);
    bool TryGrab(Keyboard& k);
    void Forget(Keyboard& k, bool ungrab);
    void ReadKeyboard(Keyboard& k);
    void HandleEvent(Keyboard& k, uint16_t type, uint16_t code, int32_t value, int64_t timeUs);
    void Resync(Keyboard& k);
    void ReadMonitor();
    void ForwardLeds();
    void PublishGrabbed();
    void Run();
    void Cleanup();

    LinuxVirtualKeyboard& out_;
    IKeyEventHandler* handler_ = nullptr;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    int stopFd_ = -1;
    std::thread thread_;
    std::list<Keyboard> keyboards_;  // input thread only while it runs
    bool synPending_ = false;        // a non-key event written without its report
    mutable std::mutex grabbedLock_;
    std::vector<std::string> grabbed_;
};

}  // namespace keylume

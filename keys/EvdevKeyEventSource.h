#pragma once

#include <poll.h>

#include <atomic>
#include <functional>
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
// When waiting for events fails, every keyboard is released that way and the
// input thread ends.
class EvdevKeyEventSource final : public IKeyEventSource {
  public:
    // How the input thread waits for its descriptors: poll(2); tests make it fail.
    using PollFunction = std::function<int(pollfd*, nfds_t, int)>;

    explicit EvdevKeyEventSource(LinuxVirtualKeyboard& output, PollFunction poll = ::poll);
    ~EvdevKeyEventSource() override;

    // False, with one line on standard error saying how to grant access, when
    // keyboards exist but none of their event nodes can be opened. When only
    // some of them cannot be opened (now or as they arrive), one line says so.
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
    void ReportDenied(int keyboards);
    void ReleaseKeyboards();
    void Run();
    void Cleanup();

    LinuxVirtualKeyboard& out_;
    const PollFunction poll_;
    IKeyEventHandler* handler_ = nullptr;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    int stopFd_ = -1;
    std::thread thread_;
    std::list<Keyboard> keyboards_;  // input thread only while it runs
    bool synPending_ = false;        // a non-key event written without its report
    bool deniedReported_ = false;    // keyboards that cannot be opened were reported
    bool grabsChanged_ = false;      // since the grabbed nodes were last published
    mutable std::mutex grabbedLock_;
    std::vector<std::string> grabbed_;
};

}  // namespace keylume

#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace keylume {

struct UhidKeyboardOptions {
    uint32_t vid = 0x4B4C;
    uint32_t pid = 0x0001;
    uint16_t firmwareVersion = 0x100;  // the Version reply: (major << 8) | minor
    std::string phys = "keylume-virtual-keyboard/input1";  // "/input1": USB interface 1
    std::string name = "Keylume virtual keyboard";
    std::FILE* log = nullptr;  // one line per report received, when set
};

// A real kernel HID device made through /dev/uhid, declaring a keyboard and
// the vendor collection of report 7. A thread answers the kernel: feature
// report 7 reads back the version, feature sets and output reports are taken
// and remembered.
class UhidKeyboard {
  public:
    enum class Kind { Set, Get, Output };
    struct Received {
        Kind kind;
        std::vector<uint8_t> bytes;
    };

    explicit UhidKeyboard(UhidKeyboardOptions options = {});
    ~UhidKeyboard();  // destroys the device
    UhidKeyboard(const UhidKeyboard&) = delete;
    UhidKeyboard& operator=(const UhidKeyboard&) = delete;

    // Opens /dev/uhid and creates the device; false with `Error()` set on failure.
    bool Create();
    // Removes the device; Create makes it anew.
    void Destroy();
    const std::string& Error() const { return error_; }

    std::vector<Received> Reports() const;
    // Waits up to `timeoutMs` until at least `count` reports came in.
    bool WaitForReports(size_t count, int timeoutMs) const;

  private:
    void Answer();
    bool Send(const void* event);

    UhidKeyboardOptions options_;
    int fd_ = -1;
    int stopFd_ = -1;
    std::thread thread_;
    std::string error_;
    mutable std::mutex mutex_;
    mutable std::condition_variable received_;
    std::vector<Received> reports_;
};

}  // namespace keylume

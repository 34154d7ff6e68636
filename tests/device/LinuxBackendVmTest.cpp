// The Linux backend against a real kernel HID device made through /dev/uhid.
// Runs where /dev/uhid exists (e.g. under /work/shared/vm/run-in-vm); skips
// elsewhere.

#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "device/HidDevice.h"
#include "device/HidInterfaces.h"
#include "device/LinuxHidBackend.h"
#include "protocol/FirmwareCommands.h"
#include "protocol/LightingCommands.h"
#include "settings/LightingSettings.h"
#include "tools/virtual-keyboard/UhidKeyboard.h"

namespace keylume {
namespace {

using namespace std::chrono_literals;

// Selects only collection 2 of interface 1 of the virtual keyboard; kPathStart is the identity
// text such a device gets, up to the hidraw number the kernel assigns.
const DeviceFilter kKeyboardFilter{0x4B4C, {0x0001}, 1, 2};
constexpr const char* kPathStart = "hid#vid_4b4c&pid_0001&mi_01&col02#/dev/hidraw";

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each test gets its own backend and monitor; the monitor callback appends to events, which only a
// test's own clear empties.
class LinuxBackendVmTest : public ::testing::Test {
  protected:
    // Skips rather than fails when /dev/uhid can't be both read and written, since the virtual
    // keyboard needs it to make a kernel HID device.
    void SetUp() override {
        if (::access("/dev/uhid", R_OK | W_OK) != 0)
            GTEST_SKIP() << "/dev/uhid is missing or not accessible: run this test in a VM "
                            "(/work/shared/vm/run-in-vm)";
        // Events after udev's rules where udevd runs, the kernel's otherwise.
        source = ::access("/run/udev/control", F_OK) == 0 ? "udev" : "kernel";
        backend = std::make_unique<LinuxHidBackend>(source);
        monitor = RegisterHidNotifications(
            *backend, [this](const HidDeviceEvent& event) { events.push_back(event); });
        ASSERT_TRUE(monitor) << "no udev monitor";
    }

    // Dispatches monitor events until one of `kind` for the keyboard's
    // collection 2 came, for at most five seconds.
    bool WaitForEvent(HidDeviceEventKind kind) {
        // Events already collected count too, so a caller that needs a new event clears events
        // first; each round polls the monitor fd for at most 100 ms before looking again.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            for (const HidDeviceEvent& event : events)
                if (event.kind == kind && Contains(event.path, kPathStart)) return true;
            pollfd entry{monitor->Fd(), POLLIN, 0};
            if (::poll(&entry, 1, 100) > 0) monitor->Dispatch();
        }
        return false;
    }

    // The node may appear a moment after the event (udev creates it).
    bool OpenWithRetry(HidDevice& device) {
        // Up to 50 tries 100 ms apart, about five seconds in all.
        for (int i = 0; i < 50; ++i) {
            if (device.Open(kKeyboardFilter)) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    std::string source;
    std::unique_ptr<LinuxHidBackend> backend;
    std::unique_ptr<HidMonitor> monitor;
    std::vector<HidDeviceEvent> events;
};

TEST_F(LinuxBackendVmTest, FindsOpensAndDrivesTheUhidKeyboard) {
    UhidKeyboardOptions options;
    options.firmwareVersion = 0x0185;
    UhidKeyboard keyboard(options);
    ASSERT_TRUE(keyboard.Create()) << keyboard.Error();
    ASSERT_TRUE(WaitForEvent(HidDeviceEventKind::Arrival)) << "monitor source " << source;

    // One node, listed once per top-level collection.
    const auto both = FindHidInterfaces(*backend, {0x4B4C, {0x0001}, 1, -1});
    // With collection -1 the filter takes both collections of interface 1; the vendor collection
    // (page 0xFF00) comes second and is the one kKeyboardFilter selects.
    ASSERT_EQ(both.size(), 2u);
    EXPECT_TRUE(Contains(both[0].path, "&mi_01&col01#/dev/hidraw")) << both[0].path;
    EXPECT_TRUE(Contains(both[1].path, kPathStart)) << both[1].path;
    EXPECT_EQ(both[0].usagePage, 0x01);
    EXPECT_EQ(both[0].usage, 0x06);
    EXPECT_EQ(both[1].usagePage, 0xFF00);
    EXPECT_EQ(both[1].usage, 0x01);

    HidDevice device(*backend);
    ASSERT_TRUE(OpenWithRetry(device));
    EXPECT_TRUE(Contains(device.OpenPath(), kPathStart));
    // Both report lengths are 8 bytes, the size of every report sent below.
    EXPECT_EQ(device.Caps().featureReportByteLength, 8);
    EXPECT_EQ(device.Caps().outputReportByteLength, 8);

    ProtocolContext context;
    context.device = &device;
    LightingSettings lighting;
    context.lighting = &lighting;
    // The virtual keyboard sees the version query as a set followed by a get, reports 0 and 1
    // below.
    ASSERT_TRUE(QueryFirmwareVersion(context));
    EXPECT_EQ(context.firmwareVersion, 0x0185);

    // Adds one feature set whose fourth byte carries the 20 passed here as 0x14. SendFactoryReset
    // then sends an output report and returns the 8 bytes written.
    ReapplyEffectTask(context, 20);
    EXPECT_EQ(SendFactoryReset(context), 8);
    // Waits up to 3000 ms for all four reports before checking them in order of arrival.
    ASSERT_TRUE(keyboard.WaitForReports(4, 3000));
    const auto reports = keyboard.Reports();
    using Kind = UhidKeyboard::Kind;
    EXPECT_EQ(reports[0].kind, Kind::Set);
    EXPECT_EQ(reports[0].bytes, (std::vector<uint8_t>{0x07, 0xF1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(reports[1].kind, Kind::Get);
    EXPECT_EQ(reports[2].kind, Kind::Set);
    EXPECT_EQ(reports[2].bytes, (std::vector<uint8_t>{0x07, 0xFF, 0xFF, 0x14, 0x05, 0x01, 0, 0}));
    EXPECT_EQ(reports[3].kind, Kind::Output);
    EXPECT_EQ(reports[3].bytes, (std::vector<uint8_t>{0x07, 0xF0, 0xAA, 0, 0, 0, 0, 0}));

    // Removal and arrival, with the identity texts enumeration gave.
    events.clear();
    // Destroying the kernel device must give a removal event carrying exactly the identity text
    // enumeration returned, so the two can be matched by string.
    keyboard.Destroy();
    ASSERT_TRUE(WaitForEvent(HidDeviceEventKind::Removal));
    bool removalMatches = false;
    for (const HidDeviceEvent& event : events)
        removalMatches |= event.kind == HidDeviceEventKind::Removal && event.path == both[1].path;
    EXPECT_TRUE(removalMatches);
    const uint8_t effect[8] = {0x07, 0xFF, 0xFF, 0x14, 0x05, 0x01, 0, 0};
    // A feature set through the handle of a removed device must fail.
    EXPECT_FALSE(device.SetFeature(effect));
    device.Close();

    events.clear();
    // Creating the keyboard again must bring an arrival event and let the same HidDevice object
    // open anew after Close.
    ASSERT_TRUE(keyboard.Create()) << keyboard.Error();
    ASSERT_TRUE(WaitForEvent(HidDeviceEventKind::Arrival));
    EXPECT_TRUE(OpenWithRetry(device));
}

TEST_F(LinuxBackendVmTest, OtherIdsAreNotFound) {
    UhidKeyboardOptions options;
    options.pid = 0x0002;
    UhidKeyboard keyboard(options);
    ASSERT_TRUE(keyboard.Create()) << keyboard.Error();
    HidDevice device(*backend);
    // Leaves time for the hidraw node to appear, so a failed open reflects the product id and not
    // a missing node.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(device.Open(kKeyboardFilter));
    // A device with other ids counts as not found, not as access denied.
    EXPECT_EQ(device.LastOpenStatus(), HidOpenStatus::NotFound);
}

}  // namespace
}  // namespace keylume

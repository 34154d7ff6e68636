/*
 * Drives a simulated keyboard through the same HidDevice, enumeration and monitor code used for a
 * device. The fixture builds the simulation from the configured ids and opens it through a filter
 * made from that same configuration. It also collects monitor events, so tests can check logged
 * reports, plug state, events and open results. Timing is steered through an injected clock and
 * short timeouts.
 */
#include "device/SimulatedKeyboard.h"

#include <poll.h>

#include <gtest/gtest.h>

#include "device/HidDevice.h"
#include "device/HidInterfaces.h"
#include "settings/AppConfig.h"
#include "tests/support/TempFolder.h"

namespace keylume {
namespace {

using namespace std::chrono_literals;
using testing::ReadText;
using testing::TempFolder;

// The ids both the simulation and the filter are built from.
AppConfig ShippedIds() {
    AppConfig config;
    config.vid = 0x4B4C;
    config.pid = 0x0001;
    config.usbInterface = 1;
    config.subdevice = 2;
    return config;
}

// The default timeout of 0 makes this a check that never blocks: true only if data waits on fd
// now.
bool Readable(int fd, int timeoutMs = 0) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) == 1;
}

class SimulatedKeyboardTest : public ::testing::Test {
  protected:
    // keyboard is declared before device, so it is built first and already exists when device is
    // given it.
    explicit SimulatedKeyboardTest(SimulatedKeyboardOptions options = Options())
        : keyboard(options), device(keyboard) {}
    static SimulatedKeyboardOptions Options() {
        SimulatedKeyboardOptions options = SimulatedKeyboardOptionsFor(ShippedIds());
        return options;
    }
    std::unique_ptr<HidMonitor> Monitor() {
        return RegisterHidNotifications(keyboard,
                                        [this](const HidDeviceEvent& e) { events.push_back(e); });
    }
    bool OpenKeyboard() { return device.Open(MakeDeviceFilter(ShippedIds())); }

    SimulatedKeyboard keyboard;
    HidDevice device;
    std::vector<HidDeviceEvent> events;
};

TEST_F(SimulatedKeyboardTest, EnumeratesWithTheConfiguredIds) {
    // The composed identity text of the configured ids, with simulated as the node.
    EXPECT_EQ(keyboard.Path(), "hid#vid_4b4c&pid_0001&mi_01&col02#simulated");
    const auto found = FindHidInterfaces(keyboard, MakeDeviceFilter(ShippedIds()));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].versionNumber, 0x100);
    ASSERT_TRUE(OpenKeyboard());
    EXPECT_EQ(device.Caps().outputReportByteLength, 8);

    // The configuration decides: ids that match nothing find nothing.
    AppConfig other = ShippedIds();
    // Collection 1 instead of 2 matches nothing, and a default AppConfig gives a simulation that a
    // filter from that same config can't find.
    other.subdevice = 1;
    EXPECT_TRUE(FindHidInterfaces(keyboard, MakeDeviceFilter(other)).empty());
    AppConfig empty;
    SimulatedKeyboard unconfigured(SimulatedKeyboardOptionsFor(empty));
    EXPECT_TRUE(FindHidInterfaces(unconfigured, MakeDeviceFilter(empty)).empty());
}

TEST_F(SimulatedKeyboardTest, AnswersTheVersionAndKeepsTheLightingItWasSent) {
    ASSERT_TRUE(OpenKeyboard());
    keyboard.SetFirmwareVersion(0x0185);
    uint8_t query[8] = {0x07, 0xF1, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(device.SetFeature(query));
    ASSERT_TRUE(device.GetFeature(query));
    // The set 0x0185 comes back split over bytes 1 and 2, high byte first.
    EXPECT_EQ(query[1], 0x01);
    EXPECT_EQ(query[2], 0x85);

    const uint8_t effect[8] = {0x07, 0xFF, 0xFF, 0x14, 0x05, 0x01, 0x00, 0x01};
    const uint8_t side[8] = {0x07, 0xFF, 0xFF, 0x20, 0x00, 0x00, 0x7B, 0x00};
    ASSERT_TRUE(device.SetFeature(effect));
    ASSERT_TRUE(device.SetFeature(side));
    EXPECT_EQ(keyboard.LastEffect(), (SimEffectState{0x14, 5, 1, 0, 1}));
    EXPECT_EQ(keyboard.LastSideLight(), (SimSideLightState{11, 7}));

    const uint8_t reset[8] = {0x07, 0xF0, 0xAA, 0, 0, 0, 0, 0};
    EXPECT_EQ(device.Write(reset), 8);
    EXPECT_EQ(keyboard.FactoryResetCount(), 1);
    // Five reports in order: the query set and get, the two lighting sets and the write, so index
    // 1 is the get.
    EXPECT_EQ(keyboard.Reports().size(), 5u);
    EXPECT_EQ(keyboard.Reports()[1].kind, SimReportKind::Get);

    keyboard.SetFeatureReportsFail(true);
    EXPECT_FALSE(device.SetFeature(effect));
    EXPECT_EQ(keyboard.Reports().size(), 5u) << "refused reports are not logged";
}

TEST(SimulatedKeyboardLog, WritesOneLinePerReport) {
    TempFolder folder;
    const std::string log = folder.File("sim.log");
    SimulatedKeyboardOptions options = SimulatedKeyboardOptionsFor(ShippedIds());
    options.logPath = log;
    // The clock lambda reads now by reference, so each change stamps the next report; the inner
    // scope destroys the keyboard before the log is read.
    std::chrono::milliseconds now{2013};
    options.clock = [&] { return now; };
    {
        SimulatedKeyboard keyboard(options);
        HidDevice device(keyboard);
        ASSERT_TRUE(device.Open(MakeDeviceFilter(ShippedIds())));
        const uint8_t effect[8] = {0x07, 0xFF, 0xFF, 0x14, 0x05, 0x01, 0x00, 0x00};
        device.SetFeature(effect);
        now = 2100ms;
        uint8_t query[8] = {0x07, 0xF1};
        device.GetFeature(query);
        now = 2200ms;
        const uint8_t reset[8] = {0x07, 0xF0, 0xAA};
        device.Write(reset);
    }
    // Each line holds the time in ms, the kind and all 8 bytes in upper-case hex; the short
    // initializers above leave the rest of each array zero.
    EXPECT_EQ(ReadText(log),
              "2013 set 07 FF FF 14 05 01 00 00\n"
              "2100 get 07 F1 00 00 00 00 00 00\n"
              "2200 write 07 F0 AA 00 00 00 00 00\n");
}

TEST_F(SimulatedKeyboardTest, UnplugAndPlugInReachMonitorsAndEndOldConnections) {
    const auto monitor = Monitor();
    ASSERT_TRUE(monitor);
    ASSERT_TRUE(OpenKeyboard());
    EXPECT_FALSE(Readable(monitor->Fd()));

    // A second Unplug while out adds nothing, so one Dispatch yields exactly one removal.
    keyboard.Unplug();
    keyboard.Unplug();  // already out: nothing more
    ASSERT_TRUE(Readable(monitor->Fd()));
    monitor->Dispatch();
    EXPECT_FALSE(Readable(monitor->Fd()));
    EXPECT_EQ(events,
              (std::vector<HidDeviceEvent>{{HidDeviceEventKind::Removal, keyboard.Path()}}));
    const uint8_t effect[8] = {0x07, 0xFF, 0xFF, 0x14, 0x05, 0x01, 0x00, 0x00};
    EXPECT_FALSE(device.SetFeature(effect));
    EXPECT_TRUE(keyboard.EnumeratePaths().empty());
    EXPECT_FALSE(OpenKeyboard());

    keyboard.PlugIn();
    monitor->Dispatch();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], (HidDeviceEvent{HidDeviceEventKind::Arrival, keyboard.Path()}));
    // Plugging back in doesn't revive a handle opened before; the device must be opened again.
    EXPECT_FALSE(device.SetFeature(effect)) << "a connection from before the unplug stays dead";
    ASSERT_TRUE(OpenKeyboard());
    EXPECT_TRUE(device.SetFeature(effect));
}

TEST_F(SimulatedKeyboardTest, SignalRequestsAreCarriedOutByDispatch) {
    const auto monitor = Monitor();
    // The request only marks the work and makes the monitor fd readable; the unplug and its event
    // happen inside Dispatch.
    keyboard.RequestUnplugFromSignal();
    EXPECT_TRUE(keyboard.IsPluggedIn()) << "nothing happens in the signal handler";
    ASSERT_TRUE(Readable(monitor->Fd()));
    monitor->Dispatch();
    EXPECT_FALSE(keyboard.IsPluggedIn());
    keyboard.RequestPlugInFromSignal();
    ASSERT_TRUE(Readable(monitor->Fd()));
    monitor->Dispatch();
    EXPECT_TRUE(keyboard.IsPluggedIn());
    EXPECT_EQ(events,
              (std::vector<HidDeviceEvent>{{HidDeviceEventKind::Removal, keyboard.Path()},
                                           {HidDeviceEventKind::Arrival, keyboard.Path()}}));
}

TEST_F(SimulatedKeyboardTest, FactoryResetCanMakeItLeaveAndComeBack) {
    const auto monitor = Monitor();
    // With replug on, a factory reset write is followed by a removal and an arrival, both
    // delivered by one Dispatch.
    keyboard.SetReplugAfterFactoryReset(true);
    ASSERT_TRUE(OpenKeyboard());
    const uint8_t reset[8] = {0x07, 0xF0, 0xAA};
    EXPECT_EQ(device.Write(reset), 8);
    monitor->Dispatch();
    EXPECT_EQ(events,
              (std::vector<HidDeviceEvent>{{HidDeviceEventKind::Removal, keyboard.Path()},
                                           {HidDeviceEventKind::Arrival, keyboard.Path()}}));
    EXPECT_TRUE(keyboard.IsPluggedIn());
}

TEST_F(SimulatedKeyboardTest, AccessDeniedIsToldApartFromAbsent) {
    keyboard.SetAccessDenied(true);
    EXPECT_FALSE(OpenKeyboard());
    EXPECT_EQ(device.LastOpenStatus(), HidOpenStatus::AccessDenied);
    keyboard.SetAccessDenied(false);
    keyboard.Unplug();
    EXPECT_FALSE(OpenKeyboard());
    EXPECT_EQ(device.LastOpenStatus(), HidOpenStatus::NotFound);
}

TEST_F(SimulatedKeyboardTest, StalledWriteTimesOutAndEndsWithTheUnplug) {
    ASSERT_TRUE(OpenKeyboard());
    // With writes stalled, Write returns 0 once the 30 ms timeout runs out, while the write stays
    // pending in the simulation.
    device.SetWriteTimeout(30ms);
    keyboard.SetWritesStall(true);
    const uint8_t reset[8] = {0x07, 0xF0, 0xAA};
    EXPECT_EQ(device.Write(reset), 0);
    EXPECT_EQ(keyboard.StalledWrites(), 1);
    uint8_t query[8] = {0x07, 0xF1};
    EXPECT_TRUE(device.SetFeature(query)) << "feature reports pass a stalled write";
    // Unplugging ends the pending write; the loop waits up to about 500 ms for the count to drop,
    // and the reset the write carried is never applied.
    keyboard.Unplug();
    for (int i = 0; i < 500 && keyboard.StalledWrites() > 0; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(keyboard.StalledWrites(), 0);
    EXPECT_EQ(keyboard.FactoryResetCount(), 0);
}

}  // namespace
}  // namespace keylume

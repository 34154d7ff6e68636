#include "device/HidDevice.h"

#include <gtest/gtest.h>

#include <thread>

#include "FakeHidBackend.h"
#include "device/HidInterfaces.h"

namespace keylume {
namespace {

using testing::FakeHidBackend;

const std::string kKeyboardCol1 = "hid#vid_1234&pid_abcd&mi_01&col01#/dev/hidraw1";
const std::string kKeyboardCol2 = "hid#vid_1234&pid_abcd&mi_01&col02#/dev/hidraw1";
const std::string kOtherInterface = "hid#vid_1234&pid_abcd&mi_00#/dev/hidraw0";
const std::string kOtherProduct = "hid#vid_1234&pid_beef&mi_01&col02#/dev/hidraw2";
const std::string kNotHid = "/dev/something-else";

class FindHidInterfacesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend.paths = {kOtherInterface, kNotHid, kKeyboardCol1, kOtherProduct, kKeyboardCol2};
        backend.caps[kKeyboardCol2] = HidCaps{0x0105, 0xFF00, 0x0001, 0, 8, 8};
    }
    std::vector<std::string> Paths(const DeviceFilter& filter) {
        std::vector<std::string> paths;
        for (const HidInterfaceInfo& info : FindHidInterfaces(backend, filter))
            paths.push_back(info.path);
        return paths;
    }
    FakeHidBackend backend;
};

TEST_F(FindHidInterfacesTest, ListsMatchesInEnumerationOrder) {
    using List = std::vector<std::string>;
    EXPECT_EQ(Paths({0x1234, {0xABCD}, 1, 2}), List{kKeyboardCol2});
    EXPECT_EQ(Paths({0x1234, {0xABCD}, 1, -1}), (List{kKeyboardCol1, kKeyboardCol2}));
    EXPECT_EQ(Paths({0x1234, {}, -1, -1}),
              (List{kOtherInterface, kKeyboardCol1, kOtherProduct, kKeyboardCol2}));
    EXPECT_EQ(Paths({0, {0xBEEF}, -1, -1}), List{kOtherProduct});
    EXPECT_TRUE(Paths({0x1234, {0xABCD}, -2, -1}).empty());
}

TEST_F(FindHidInterfacesTest, FillsProbedFieldsAndZerosWhenTheProbeFails) {
    const auto found = FindHidInterfaces(backend, {0x1234, {0xABCD}, 1, -1});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].vid, 0x1234);
    EXPECT_EQ(found[0].pid, 0xABCD);
    EXPECT_EQ(found[0].versionNumber, 0);  // no capabilities for collection 1
    EXPECT_EQ(found[0].usagePage, 0);
    EXPECT_EQ(found[1].versionNumber, 0x0105);
    EXPECT_EQ(found[1].usagePage, 0xFF00);
    EXPECT_EQ(found[1].usage, 0x0001);
}

TEST_F(FindHidInterfacesTest, NoProductAndNoVendorEnumeratesNothing) {
    EXPECT_TRUE(FindHidInterfaces(backend, {0, {}, 1, 2}).empty());
    EXPECT_TRUE(FindHidInterfaces(backend, {-1, {}, -1, -1}).empty());
    EXPECT_EQ(backend.enumerations, 0);
}

class HidDeviceTest : public FindHidInterfacesTest {
  protected:
    HidDevice device{backend};
    const DeviceFilter filter{0x1234, {0xABCD}, 1, 2};
};

TEST_F(HidDeviceTest, OpenByFilterTakesTheFirstMatchAndItsVersion) {
    uint16_t version = 0;
    EXPECT_TRUE(device.Open(DeviceFilter{0x1234, {0xABCD}, 1, -1}, kHidReadWriteShared, &version));
    EXPECT_EQ(backend.opened, std::vector<std::string>{kKeyboardCol1});
    EXPECT_EQ(backend.lastAccess, 0xC0000003u);
    EXPECT_EQ(version, 0);  // collection 1 could not be probed

    EXPECT_TRUE(device.Open(filter, kHidReadWriteShared, &version));
    EXPECT_EQ(version, 0x0105);
    EXPECT_EQ(device.OpenPath(), kKeyboardCol2);
    EXPECT_EQ(device.Caps().outputReportByteLength, 8);
}

TEST_F(HidDeviceTest, MovesBetweenClosedOpenAndFailed) {
    EXPECT_EQ(device.State(), HidHandleState::Closed);
    EXPECT_FALSE(device.IsOpen());

    // Nothing found: false, and the state stays as it was.
    EXPECT_FALSE(device.Open(DeviceFilter{0x9999, {}, -1, -1}));
    EXPECT_EQ(device.State(), HidHandleState::Closed);
    EXPECT_EQ(device.LastOpenStatus(), HidOpenStatus::NotFound);
    EXPECT_FALSE(device.Open(std::string()));

    ASSERT_TRUE(device.Open(filter));
    EXPECT_EQ(device.State(), HidHandleState::Open);
    EXPECT_TRUE(device.IsOpen());

    backend.openStatus[kKeyboardCol2] = HidOpenStatus::AccessDenied;
    EXPECT_FALSE(device.Open(filter));
    EXPECT_EQ(device.State(), HidHandleState::Failed);
    EXPECT_EQ(device.LastOpenStatus(), HidOpenStatus::AccessDenied);
    EXPECT_FALSE(device.IsOpen());
    // The capabilities of the last successful open are kept.
    EXPECT_EQ(device.Caps().usagePage, 0xFF00);

    device.Close();
    EXPECT_EQ(device.State(), HidHandleState::Closed);
}

TEST_F(HidDeviceTest, ReportsNeedAnOpenDevice) {
    const uint8_t report[8] = {0x07, 0xF1};
    uint8_t reply[8] = {0x07, 0xF1};

    struct Step {
        const char* name;
        std::function<void()> prepare;
        bool reportsPass;
    };
    const Step steps[] = {
        {"never opened", [] {}, false},
        {"open", [&] { device.Open(filter); }, true},
        {"closed", [&] { device.Close(); }, false},
        {"failed open",
         [&] {
             backend.openStatus[kKeyboardCol2] = HidOpenStatus::Failed;
             device.Open(filter);
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.prepare();
        const size_t setsBefore = backend.connection ? backend.connection->sets.size() : 0;
        EXPECT_EQ(device.SetFeature(report), step.reportsPass);
        EXPECT_EQ(device.GetFeature(reply), step.reportsPass);
        EXPECT_EQ(device.Write(report), step.reportsPass ? 8 : 0);
        if (!step.reportsPass && backend.connection) {
            EXPECT_EQ(backend.connection->sets.size(), setsBefore);  // the system is not asked
        }
    }
    EXPECT_FALSE(device.SetFeature(nullptr));
    EXPECT_EQ(device.Write(nullptr), 0);
}

TEST_F(HidDeviceTest, FeatureReportsCarryEightBytesAndTakeTheReply) {
    ASSERT_TRUE(device.Open(filter));
    backend.connection->reply = {0x07, 0x01, 0x85, 0, 0, 0, 0, 0};
    uint8_t buffer[8] = {0x07, 0xF1, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(device.SetFeature(buffer));
    EXPECT_TRUE(device.GetFeature(buffer));
    EXPECT_EQ(backend.connection->sets.at(0), (std::vector<uint8_t>{7, 0xF1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(backend.connection->gets.at(0), (std::vector<uint8_t>{7, 0xF1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(buffer[1], 0x01);
    EXPECT_EQ(buffer[2], 0x85);

    backend.connection->featureOk = false;
    EXPECT_FALSE(device.SetFeature(buffer));
}

TEST_F(HidDeviceTest, WriteLengthFollowsAShorterOutputReport) {
    const uint8_t report[8] = {7, 0xF0, 0xAA, 0, 0, 0, 0, 0};
    struct Case {
        uint16_t outputLength;
        int written;
    };
    for (const Case& c : {Case{5, 5}, Case{0, 8}, Case{8, 8}, Case{64, 8}}) {
        SCOPED_TRACE(c.outputLength);
        backend.caps[kKeyboardCol2].outputReportByteLength = c.outputLength;
        ASSERT_TRUE(device.Open(filter));
        EXPECT_EQ(device.Write(report), c.written);
        EXPECT_EQ(backend.connection->writes.at(0).size(), static_cast<size_t>(c.written));
    }
}

TEST_F(HidDeviceTest, WriteErrorsGiveZero) {
    ASSERT_TRUE(device.Open(filter));
    backend.connection->writeError = 5;
    const uint8_t report[8] = {7, 0xF0, 0xAA};
    EXPECT_EQ(device.Write(report), 0);
    EXPECT_TRUE(device.IsOpen());
}

TEST_F(HidDeviceTest, StalledWriteTimesOutAndTheDeviceStaysUsable) {
    ASSERT_TRUE(device.Open(filter));
    device.SetWriteTimeout(std::chrono::milliseconds(50));
    const auto connection = backend.connection;
    connection->blockWrites = true;
    const uint8_t report[8] = {7, 0xF0, 0xAA};

    EXPECT_EQ(device.Write(report), 0);
    // Feature reports go on while the write is still blocked.
    EXPECT_TRUE(device.SetFeature(report));
    // The next write waits for the blocked one rather than starting a second.
    EXPECT_EQ(device.Write(report), 0);
    {
        std::lock_guard guard(connection->mutex);
        EXPECT_EQ(connection->writes.size(), 1u);
    }
    connection->Release();
    device.SetWriteTimeout(std::chrono::milliseconds(3000));
    EXPECT_EQ(device.Write(report), 8);
}

TEST_F(HidDeviceTest, ClosingWhileAWriteIsBlockedIsSafe) {
    ASSERT_TRUE(device.Open(filter));
    device.SetWriteTimeout(std::chrono::milliseconds(20));
    const auto connection = backend.connection;
    connection->blockWrites = true;
    const uint8_t report[8] = {7, 0xF0, 0xAA};
    EXPECT_EQ(device.Write(report), 0);
    device.Close();
    backend.connection.reset();
    connection->Release();  // the helper thread still holds the connection
    EXPECT_FALSE(device.IsOpen());
}

}  // namespace
}  // namespace keylume

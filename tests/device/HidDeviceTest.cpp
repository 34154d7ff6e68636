/*
 * Tests how HID interfaces are found and how an opened device sends reports, using FakeHidBackend.
 * Paths carry vendor, product, interface and collection as text, and FindHidInterfaces matches
 * them against a DeviceFilter in enumeration order, filling version and usage fields from
 * QueryCaps. HidDevice opens one path, keeps a Closed, Open or Failed state, sends feature reports
 * and writes only while open, shortens writes to the output report length, and runs writes under a
 * time-out so a stalled write holds the caller no longer than that and blocks any second write.
 * The last tests fix the exact console lines.
 */
#include "device/HidDevice.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>

#include "FakeHidBackend.h"
#include "device/HidInterfaces.h"

namespace keylume {
namespace {

using testing::FakeHidBackend;

// The two collections share vendor, product and interface 1 and differ only in collection; kNotHid
// has no hid# form and never matches.
const std::string kKeyboardCol1 = "hid#vid_1234&pid_abcd&mi_01&col01#/dev/hidraw1";
const std::string kKeyboardCol2 = "hid#vid_1234&pid_abcd&mi_01&col02#/dev/hidraw1";
const std::string kOtherInterface = "hid#vid_1234&pid_abcd&mi_00#/dev/hidraw0";
const std::string kOtherProduct = "hid#vid_1234&pid_beef&mi_01&col02#/dev/hidraw2";
const std::string kNotHid = "/dev/something-else";

class FindHidInterfacesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend.paths = {kOtherInterface, kNotHid, kKeyboardCol1, kOtherProduct, kKeyboardCol2};
        // Only collection 2 answers QueryCaps, so collection 1 is found with its probed fields at
        // zero.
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

// A filter is vendor, product list, interface, collection; -1 matches any value, an empty list
// matches any product, and -2 matches nothing.
TEST_F(FindHidInterfacesTest, ListsMatchesInEnumerationOrder) {
    using List = std::vector<std::string>;
    EXPECT_EQ(Paths({0x1234, {0xABCD}, 1, 2}), List{kKeyboardCol2});
    EXPECT_EQ(Paths({0x1234, {0xABCD}, 1, -1}), (List{kKeyboardCol1, kKeyboardCol2}));
    EXPECT_EQ(Paths({0x1234, {}, -1, -1}),
              (List{kOtherInterface, kKeyboardCol1, kOtherProduct, kKeyboardCol2}));
    // Vendor 0 with a product given matches on the product alone.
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

// With no product listed, vendor 0 or -1 gives an empty result before the backend is even asked to
// enumerate.
TEST_F(FindHidInterfacesTest, NoProductAndNoVendorEnumeratesNothing) {
    EXPECT_TRUE(FindHidInterfaces(backend, {0, {}, 1, 2}).empty());
    EXPECT_TRUE(FindHidInterfaces(backend, {-1, {}, -1, -1}).empty());
    EXPECT_EQ(backend.enumerations, 0);
}

class HidDeviceTest : public FindHidInterfacesTest {
  protected:
    HidDevice device{backend};
    // Matches collection 2 alone, so the tests below open kKeyboardCol2 and get its capabilities.
    const DeviceFilter filter{0x1234, {0xABCD}, 1, 2};
};

TEST_F(HidDeviceTest, OpenByFilterTakesTheFirstMatchAndItsVersion) {
    uint16_t version = 0;
    EXPECT_TRUE(device.Open(DeviceFilter{0x1234, {0xABCD}, 1, -1}, kHidReadWriteShared, &version));
    EXPECT_EQ(backend.opened, std::vector<std::string>{kKeyboardCol1});
    // The access mask the backend receives for kHidReadWriteShared.
    EXPECT_EQ(backend.lastAccess, 0xC0000003u);
    EXPECT_EQ(version, 0);  // collection 1 could not be probed

    // Opening again without Close moves the device to the other collection and reports that one's
    // version.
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
    // An empty path is refused as well.
    EXPECT_FALSE(device.Open(std::string()));

    ASSERT_TRUE(device.Open(filter));
    EXPECT_EQ(device.State(), HidHandleState::Open);
    EXPECT_TRUE(device.IsOpen());

    // A failure after a successful open sets Failed, unlike the not-found case above, which left
    // the state alone.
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
    // The steps run in order on one device, each starting from the state the step before left: the
    // failed open comes after a close.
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
        // The connection from the open step stays in the backend, since a failed open makes none,
        // so its count shows that failing calls never reach it.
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

// GetFeature sends the buffer as it is and then overwrites it with the reply.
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
    // The write uses the output report length when it is below eight bytes, and eight otherwise,
    // zero included: 5 gives 5, 0 and 64 give 8. Each pass reopens, so writes.at(0) belongs to
    // that pass's new connection.
    for (const Case& c : {Case{5, 5}, Case{0, 8}, Case{8, 8}, Case{64, 8}}) {
        SCOPED_TRACE(c.outputLength);
        backend.caps[kKeyboardCol2].outputReportByteLength = c.outputLength;
        ASSERT_TRUE(device.Open(filter));
        EXPECT_EQ(device.Write(report), c.written);
        EXPECT_EQ(backend.connection->writes.at(0).size(), static_cast<size_t>(c.written));
    }
}

// A failing write gives 0 but leaves the device open.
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

    // Returns 0 once the 50 ms time-out passes while the write is still held in the connection.
    EXPECT_EQ(device.Write(report), 0);
    // Feature reports go on while the write is still blocked.
    EXPECT_TRUE(device.SetFeature(report));
    // The next write waits for the blocked one rather than starting a second.
    EXPECT_EQ(device.Write(report), 0);
    {
        // Taken because the stalled write may still be inside FakeConnection::Write.
        std::lock_guard guard(connection->mutex);
        EXPECT_EQ(connection->writes.size(), 1u);
    }
    connection->Release();
    // The longer time-out lets the last write wait for the pending one to finish and then send its
    // 8 bytes.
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
    // Releasing after Close lets the stalled write return on a connection that its shared pointer
    // still keeps alive.
    connection->Release();  // the helper thread still holds the connection
    EXPECT_FALSE(device.IsOpen());
}

// The diagnostic lines of a write, as the Windows program printed them for the
// same outcome (the buffer address masked).
TEST_F(HidDeviceTest, WritePrintsTheLinesOfItsOutcome) {
    struct Case {
        const char* label;
        bool overlapped;
        int writeError;  // of the fake connection; 0 for none
        bool stall;      // the write blocks past the time-out
        bool openFails;
        std::vector<std::string> lines;  // after the two opening lines
        const char* handle;
    };
    // Each case fixes the lines printed for one outcome: success with and without overlapped I/O,
    // a write error, a stall past the time-out and a write after a failed open.
    const Case cases[] = {
        {"written",
         true,
         0,
         false,
         false,
         {"写文件错误(1234,997)", "asynchronous write succeed : 8", "已写长度为 8"},
         "00001234"},
        {"written without overlapped I/O", false, 0, false, false, {"已写长度为 8"}, "00001234"},
        {"failed",
         true,
         5,
         false,
         false,
         {"写文件错误(1234,5)", "写文件错误(1234,5)", "已写长度为 0"},
         "00001234"},
        {"timed out",
         true,
         0,
         true,
         false,
         {"写文件错误(1234,997)", "超时索引错误", "已写长度为 0"},
         "00001234"},
        {"after a failed open",
         true,
         0,
         false,
         true,
         {"写文件错误(ffffffff,6)", "写文件错误(ffffffff,6)", "已写长度为 0"},
         "ffffffff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeHidBackend fake;
        fake.paths = {kKeyboardCol2};
        if (c.openFails) fake.openStatus[kKeyboardCol2] = HidOpenStatus::Failed;
        // The second argument chooses overlapped I/O, which adds lines to the success case.
        HidDevice written(fake, c.overlapped);
        written.SetWriteTimeout(std::chrono::milliseconds(20));
        ::testing::internal::CaptureStdout();
        // Lines printed while opening are captured and dropped, so only the write's lines are
        // compared.
        const bool opened = written.Open(kKeyboardCol2);
        ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(opened, !c.openFails);
        if (fake.connection) {
            fake.connection->writeError = c.writeError;
            fake.connection->blockWrites = c.stall;
        }
        const uint8_t report[8] = {7, 0xF0, 0xAA};

        ::testing::internal::CaptureStdout();
        written.Write(report);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        // Releasing lets a stalled write end before `fake` and its connection go out of scope.
        if (fake.connection) fake.connection->Release();

        // The handle is printed as eight hex digits, ffffffff after a failed open, and the printed
        // time-out stays 3000 whatever SetWriteTimeout set.
        std::vector<std::string> expected = {
            std::string("写(异步)USB设备 handle=") + c.handle + ", data=*, len=8, timeout=3000",
            "正在写入... 8"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        std::vector<std::string> lines;
        std::istringstream in(printed);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // The buffer address differs from run to run, so its eight hex digits are masked before
        // comparing.
        if (!lines.empty())
            lines[0] = std::regex_replace(lines[0], std::regex("data=[0-9a-f]{8}"), "data=*");
        EXPECT_EQ(lines, expected);
    }
}

// An empty path is skipped, and its enumeration index is printed with a line of its own while the
// next path is still found.
TEST_F(FindHidInterfacesTest, InterfaceWithoutIdentityIsSkippedWithItsLine) {
    backend.paths = {"", kKeyboardCol2};
    ::testing::internal::CaptureStdout();
    const std::vector<std::string> found = Paths({0x1234, {0xABCD}, 1, 2});
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(found, std::vector<std::string>{kKeyboardCol2});
    EXPECT_EQ(printed,
              "got classs: guid={4d1e55b2-f16f-11cf-88cb001111000030}\n"
              "enum interface: guid={4d1e55b2-f16f-11cf-88cb001111000030} index=0\n"
              "获取接口信息失败\n"
              "enum interface: guid={4d1e55b2-f16f-11cf-88cb001111000030} index=1\n"
              "open dev: 00000000\n");
}

}  // namespace
}  // namespace keylume

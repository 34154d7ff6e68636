/*
 * Checks two parts of the Linux hidraw handling: reading vendor, product and interface numbers out
 * of a sysfs devpath, and the table that keeps the path texts reported when a node arrived so that
 * its removal can report the same ones. When no such texts exist, removal falls back on one path
 * composed from the devpath's ids, and on nothing when the devpath names no HID device.
 */
#include <gtest/gtest.h>

#include "device/HidrawNodeIdentities.h"
#include "device/LinuxHidBackend.h"

namespace keylume {
namespace {

// The HID directory holds bus:vendor:product.instance in hex, and the interface is the number
// after the dot of the USB interface directory before it: 1-1:1.1 gives 1, 1-1.4:1.2 gives 2. The
// fourth id stays -1 in every case; paths without a HID directory, and the empty path, give
// nothing.
TEST(HidPathIdsFromDevpath, ReadsIdsOfANodeThatIsGone) {
    struct Case {
        const char* devpath;
        std::optional<HidPathIds> expected;
    };
    const Case cases[] = {
        {"/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.1/0003:4B4C:0001.0005/hidraw/hidraw3",
         HidPathIds{0x4B4C, 0x0001, 1, -1}},
        {"/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1.4/1-1.4:1.2/0003:1234:ABCD.000A/hidraw/"
         "hidraw5",
         HidPathIds{0x1234, 0xABCD, 2, -1}},
        // uhid: no USB parent, so no interface.
        {"/devices/virtual/misc/uhid/0003:4B4C:0001.0007/hidraw/hidraw0",
         HidPathIds{0x4B4C, 0x0001, -1, -1}},
        {"/devices/virtual/misc/uhid", std::nullopt},
        {"/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.99999999999/hidraw/hidraw1",
         std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devpath);
        EXPECT_EQ(HidPathIdsFromDevpath(c.devpath), c.expected);
    }
}

// The monitor's bookkeeping between arrival and removal of hidraw nodes.
TEST(HidrawNodeIdentities, RemovalReportsWhatArrivedOrElseTheDevpath) {
    const std::string devpath =
        "/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.1/0003:4B4C:0001.0005/hidraw/hidraw3";
    const std::string fromDevpath =
        ComposeHidPath(HidPathIds{0x4B4C, 0x0001, 1, -1}, "/dev/hidraw3");
    const std::vector<std::string> full = {
        ComposeHidPath(HidPathIds{0x4B4C, 0x0001, 1, 1}, "/dev/hidraw3"),
        ComposeHidPath(HidPathIds{0x4B4C, 0x0001, 1, 2}, "/dev/hidraw3"),
    };
    struct Case {
        const char* label;
        std::optional<std::vector<std::string>> arrived;  // none: no arrival seen
        std::string removalDevpath;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"texts of the arrival", full, devpath, full},
        // sysfs could not describe the node when it arrived.
        {"arrival without texts", std::vector<std::string>{}, devpath, {fromDevpath}},
        {"present before the monitor, unknown", std::nullopt, devpath, {fromDevpath}},
        {"unknown, devpath without HID device", std::nullopt, "/devices/virtual/misc/uhid", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HidrawNodeIdentities nodes;
        // A second node that must outlive the removal of hidraw3 and still report its own text.
        nodes.Add("/dev/hidraw0", {"other node"});
        if (c.arrived) nodes.Add("/dev/hidraw3", *c.arrived);
        EXPECT_EQ(nodes.Remove("/dev/hidraw3", c.removalDevpath), c.reported);
        // A node is forgotten with its removal; others stay.
        EXPECT_EQ(nodes.Remove("/dev/hidraw3", ""), std::vector<std::string>{});
        EXPECT_EQ(nodes.Remove("/dev/hidraw0", ""), std::vector<std::string>{"other node"});
    }
}

}  // namespace
}  // namespace keylume

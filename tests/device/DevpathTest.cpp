#include <gtest/gtest.h>

#include "device/LinuxHidBackend.h"

namespace keylume {
namespace {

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

}  // namespace
}  // namespace keylume

#include "device/ReportDescriptor.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "tools/virtual-keyboard/VirtualKeyboardDescriptor.h"

namespace keylume {
namespace {

// A boot keyboard without report ids: one collection.
const uint8_t kBootKeyboard[] = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01,
    0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x01, 0x95, 0x05, 0x75, 0x01,
    0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91, 0x02, 0x95, 0x01, 0x75, 0x03, 0x91, 0x01, 0x95, 0x06,
    0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, 0xC0,
};

// A mouse (pointer in a physical collection) and a consumer control with a
// logical collection inside, the usage given as a four-byte extended usage.
const uint8_t kMouseAndConsumer[] = {
    0x05,
    0x01,
    0x09,
    0x02,
    0xA1,
    0x01,  // Generic Desktop, Mouse, Application
    0x85,
    0x01,
    0x09,
    0x01,
    0xA1,
    0x00,  //   Report ID 1, Pointer, Physical
    0x05,
    0x09,
    0x19,
    0x01,
    0x29,
    0x03,  //     Buttons 1-3
    0x15,
    0x00,
    0x25,
    0x01,
    0x95,
    0x03,
    0x75,
    0x01,
    0x81,
    0x02,
    0x95,
    0x01,
    0x75,
    0x05,
    0x81,
    0x01,  //     padding
    0x05,
    0x01,
    0x09,
    0x30,
    0x09,
    0x31,  //     X, Y
    0x15,
    0x81,
    0x25,
    0x7F,
    0x75,
    0x08,
    0x95,
    0x02,
    0x81,
    0x06,
    0xC0,
    0xC0,  //   End Physical, End
           //   Application
    0x0B,
    0x01,
    0x00,
    0x0C,
    0x00,  // Usage (Consumer Control, extended)
    0xA1,
    0x01,
    0x85,
    0x02,  // Application, Report ID 2
    0x05,
    0x0C,
    0x09,
    0xE0,
    0xA1,
    0x02,  //   Volume, Logical
    0x15,
    0x00,
    0x26,
    0xFF,
    0x03,
    0x75,
    0x10,
    0x95,
    0x01,
    0x81,
    0x00,
    0xC0,
    0xC0,
};

std::vector<TopLevelCollection> Parse(const uint8_t* data, size_t length) {
    return ParseTopLevelCollections(data, length);
}

TEST(ParseTopLevelCollections, KeyboardWithVendorCollection) {
    const auto collections =
        Parse(kVirtualKeyboardDescriptor, std::size(kVirtualKeyboardDescriptor));
    ASSERT_EQ(collections.size(), 2u);
    EXPECT_EQ(collections[0], (TopLevelCollection{0x01, 0x06, 9, 2, 0}));
    EXPECT_EQ(collections[1], (TopLevelCollection{0xFF00, 0x01, 0, 8, 8}));
}

TEST(ParseTopLevelCollections, NestedCollectionsBelongToTheirTopLevelOne) {
    const auto collections = Parse(kMouseAndConsumer, std::size(kMouseAndConsumer));
    ASSERT_EQ(collections.size(), 2u);
    EXPECT_EQ(collections[0], (TopLevelCollection{0x01, 0x02, 4, 0, 0}));
    EXPECT_EQ(collections[1], (TopLevelCollection{0x0C, 0x01, 3, 0, 0}));
}

TEST(ParseTopLevelCollections, SingleCollection) {
    const auto collections = Parse(kBootKeyboard, std::size(kBootKeyboard));
    ASSERT_EQ(collections.size(), 1u);
    EXPECT_EQ(collections[0], (TopLevelCollection{0x01, 0x06, 9, 2, 0}));
}

TEST(ParseTopLevelCollections, TruncatedOrEmptyGivesWhatWasComplete) {
    const size_t all = std::size(kVirtualKeyboardDescriptor);
    // Cut inside the vendor collection, and inside an item's data.
    EXPECT_EQ(Parse(kVirtualKeyboardDescriptor, all - 1).size(), 1u);
    EXPECT_EQ(Parse(kVirtualKeyboardDescriptor, all - 3).size(), 1u);
    EXPECT_EQ(Parse(kVirtualKeyboardDescriptor, 5).size(), 0u);
    EXPECT_TRUE(Parse(nullptr, 10).empty());
    EXPECT_TRUE(Parse(kBootKeyboard, 0).empty());
    // A stray End Collection at the top does not underflow.
    const uint8_t stray[] = {0xC0, 0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0xC0};
    EXPECT_EQ(Parse(stray, std::size(stray)).size(), 1u);
}

TEST(ParseTopLevelCollections, SkipsLongItemsAndRestoresPushedState) {
    const uint8_t descriptor[] = {
        0x06, 0x00, 0xFF, 0x09, 0x01,  // Vendor page, usage 1
        0xFE, 0x02, 0x10, 0xAA, 0xBB,  // a long item of two data bytes
        0xA1, 0x01, 0x85, 0x07, 0x75, 0x08, 0x95, 0x07,
        0xA4,                                // Push
        0x95, 0x01, 0x09, 0x01, 0xB1, 0x02,  // a 1-byte feature report
        0xB4,                                // Pop: count 7 again
        0x09, 0x02, 0x91, 0x02,              // a 7-byte output report
        0xC0,
    };
    const auto collections = Parse(descriptor, std::size(descriptor));
    ASSERT_EQ(collections.size(), 1u);
    EXPECT_EQ(collections[0], (TopLevelCollection{0xFF00, 0x01, 0, 8, 2}));
}

}  // namespace
}  // namespace keylume

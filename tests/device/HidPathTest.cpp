/*
 * Checks how HID identity texts are parsed into vendor, product, interface and collection numbers.
 * It also checks how such texts are composed and how their trailing node is read back. A third
 * part checks how parsed ids are matched against a device filter built from the configuration.
 * Table-driven tests run each case under SCOPED_TRACE so a failure names the input that caused it.
 */
#include "device/HidPath.h"

#include <gtest/gtest.h>

#include "settings/AppConfig.h"

namespace keylume {
namespace {

// One parse input with the ids it must yield; std::nullopt marks text the parser must reject as a
// whole.
struct PathCase {
    const char* path;
    std::optional<HidPathIds> expected;
};

// Fields are read as hex, so mi_10&col1a gives interface 16 and collection 26, and an absent mi_
// or col part gives -1. The rejected cases show that a vid_ or pid_ field cut short (two
// characters here), a missing pid_, or text without hid#vid_ yields no ids at all rather than
// partial ones.
TEST(ParseHidPath, ReadsTheIdsOfThePattern) {
    const PathCase cases[] = {
        {R"(\\?\hid#vid_1234&pid_abcd&mi_01&col02#7&1a2b&0&0001#{4d1e55b2-f16f-11cf-88cb-001111000030})",
         HidPathIds{0x1234, 0xABCD, 1, 2}},
        {R"(\\?\HID#VID_1234&PID_ABCD&MI_01&COL02#7&1A2B)", HidPathIds{0x1234, 0xABCD, 1, 2}},
        {"hid#vid_1234&pid_abcd#/dev/hidraw0", HidPathIds{0x1234, 0xABCD, -1, -1}},
        {"hid#vid_1234&pid_abcd&mi_10&col1a", HidPathIds{0x1234, 0xABCD, 16, 26}},
        {"hid#vid_1234&pid_abcd&rev_0100&mi_02", HidPathIds{0x1234, 0xABCD, 2, -1}},
        {"hid#vid_1234&pid_abcd&col03", HidPathIds{0x1234, 0xABCD, -1, 3}},
        // Fields are hex up to the first non-hex character.
        {"hid#vid_00zz&pid_12gh&mi_0z", HidPathIds{0, 0x12, 0, -1}},
        // The first occurrence anywhere in the text counts.
        {"prefix hid#vid_0001&pid_0002 hid#vid_0003&pid_0004", HidPathIds{1, 2, -1, -1}},
        // The identity texts of the Linux backend.
        {"hid#vid_4b4c&pid_0001&mi_01&col02#/dev/hidraw3", HidPathIds{0x4B4C, 1, 1, 2}},
        {"hid#vid_12&pid_abcd", std::nullopt},
        {"hid#vid_1234&pid_ab", std::nullopt},
        {"hid#vid_1234", std::nullopt},
        {"usb#vid_1234&pid_abcd", std::nullopt},
        {"", std::nullopt},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ParseHidPath(c.path), c.expected);
    }
}

// Each composed text must parse back to the same ids, -1 for an absent part included, and
// HidPathNode must return the node passed in. The explicit text shows four lower-case hex digits
// for vid and pid and two for mi and col, and text without '#' comes back whole.
TEST(ParseHidPath, ReadsBackComposedIdentityTexts) {
    const HidPathIds cases[] = {
        {0x4B4C, 0x0001, 1, 2}, {0xFFFF, 0xABCD, -1, -1}, {0x1234, 0x5678, 0, -1}, {1, 2, -1, 1}};
    for (const HidPathIds& ids : cases) {
        const std::string text = ComposeHidPath(ids, "/dev/hidraw7");
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseHidPath(text), ids);
        EXPECT_EQ(HidPathNode(text), "/dev/hidraw7");
    }
    EXPECT_EQ(ComposeHidPath({0x4B4C, 1, 1, 2}, "/dev/hidraw3"),
              "hid#vid_4b4c&pid_0001&mi_01&col02#/dev/hidraw3");
    EXPECT_EQ(HidPathNode("no-hash"), "no-hash");
}

// One filter check: the filter, the parsed ids and whether FilterAccepts must take them.
struct FilterCase {
    const char* name;
    DeviceFilter filter;
    HidPathIds ids;
    bool accepted;
};

// A vendor of 0 or below and an empty product list act as wildcards. For interface and collection
// only -1 is a wildcard, and it also matches ids where the part is absent. Other negatives match
// nothing, and 0 is an ordinary value that needs mi_00.
TEST(FilterAccepts, AppliesEveryRule) {
    const HidPathIds keyboard{0x1234, 0xABCD, 1, 2};
    const HidPathIds otherCollection{0x1234, 0xABCD, 1, 1};
    const HidPathIds bare{0x1234, 0xABCD, -1, -1};
    const FilterCase cases[] = {
        {"exact match", {0x1234, {0xABCD}, 1, 2}, keyboard, true},
        {"other collection", {0x1234, {0xABCD}, 1, 2}, otherCollection, false},
        {"any collection", {0x1234, {0xABCD}, 1, -1}, otherCollection, true},
        {"other vendor", {0x1235, {0xABCD}, 1, 2}, keyboard, false},
        {"vendor 0 accepts all", {0, {0xABCD}, 1, 2}, keyboard, true},
        {"negative vendor accepts all", {-5, {0xABCD}, 1, 2}, keyboard, true},
        {"product not listed", {0x1234, {0x1111, 0x2222}, 1, 2}, keyboard, false},
        {"product in a longer list", {0x1234, {0x1111, 0xABCD}, 1, 2}, keyboard, true},
        {"empty product list", {0x1234, {}, 1, 2}, keyboard, true},
        {"interface -2 accepts nothing", {0x1234, {0xABCD}, -2, -1}, keyboard, false},
        {"collection -3 accepts nothing", {0x1234, {0xABCD}, -1, -3}, keyboard, false},
        {"-1 accepts a path without parts", {0x1234, {0xABCD}, -1, -1}, bare, true},
        {"0 rejects a path without an interface", {0x1234, {0xABCD}, 0, -1}, bare, false},
        {"interface 0 is a value", {0x1234, {0xABCD}, 0, -1}, {0x1234, 0xABCD, 0, -1}, true},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FilterAccepts(c.filter, c.ids), c.accepted);
    }
}

// The single configured pid becomes a one-element product list, while vid, interface and
// collection are copied as they are.
TEST(MakeDeviceFilter, TakesTheConfiguredIds) {
    AppConfig config;
    config.vid = 0x4B4C;
    config.pid = 0x0001;
    config.usbInterface = 1;
    config.subdevice = 2;
    DeviceFilter filter = MakeDeviceFilter(config);
    EXPECT_EQ(filter.vid, 0x4B4C);
    EXPECT_EQ(filter.productIds, std::vector<int>{1});
    EXPECT_EQ(filter.interfaceNumber, 1);
    EXPECT_EQ(filter.collection, 2);

    config.pid = 0;  // no product: an empty list, which accepts every product
    EXPECT_TRUE(MakeDeviceFilter(config).productIds.empty());
}

}  // namespace
}  // namespace keylume

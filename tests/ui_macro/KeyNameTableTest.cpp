/*
 * Checks the key-name table: its size, that its codes are unique, a sample of names, codes that
 * have no entry, and how KeyNameForEvent picks a name for a hook event's flags.
 */
#include <gtest/gtest.h>

#include <set>

#include "ui/macro/KeyNameTable.h"

namespace keylume {
namespace {

TEST(KeyNameTable, HoldsTheRecordedNames) {
    // There are 105 entries, and inserting their codes into a set must keep all 105, so no code
    // appears twice.
    EXPECT_EQ(KeyNameTable().size(), 105u);
    std::set<int32_t> codes;
    for (const KeyNameEntry& e : KeyNameTable()) codes.insert(e.code);
    EXPECT_EQ(codes.size(), KeyNameTable().size());

    struct Case {
        int32_t code;
        const char* name;
    };
    const Case cases[] = {
        {0x08, "Backspace"}, {0x0C, "Clear/Pad 5"}, {0x1B, "Esc"}, {0x20, "SpaceBar"},
        {0x30, "0"},         {0x5A, "Z"},           {0x5D, "App"}, {0x60, "Pad 0"},
        {0x6A, "Pad *"},     {0x6F, "Pad /"},       {0x7B, "F12"}, {0x91, "ScrollLock"},
        {0xA5, "AltRight"},  {0xBA, ";"},           {0xC0, "~"},   {0xDC, "\\"},
        {0xDE, "\u2018"},    {0x10D, "Pad Enter"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(KeyNameOf(c.code)) << c.code;
        EXPECT_EQ(*KeyNameOf(c.code), c.name) << c.code;
    }
    // These codes lie in gaps of the table and must give no name at all.
    for (int32_t missing : {0x00, 0x0A, 0x6C, 0x7C, 0xFF, 0x141}) {
        EXPECT_FALSE(KeyNameOf(missing)) << missing;
    }
}

TEST(KeyNameTable, EventLookupFallsBackToThePlainCode) {
    struct Case {
        uint32_t vk;
        uint32_t flags;
        std::optional<std::string_view> name;
    };
    // With the extended flag, 0x0D finds the 0x10D entry "Pad Enter". 0xA3 and 0x2E have no
    // extended entry, so they fall back to the names of their plain codes. 0xE8 has no name with
    // or without the flag.
    const Case cases[] = {
        {0x0D, 0, "Enter"},
        {0x0D, kLlkhfExtended, "Pad Enter"},
        {0xA3, kLlkhfExtended, "CtrlRight"},
        {0x2E, kLlkhfExtended, "Delete"},
        {0x10D, 0, "Enter"},  // bits above the low byte are not the extended flag
        {0xE8, kLlkhfExtended, std::nullopt},
        {0xE8, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyNameForEvent(c.vk, c.flags), c.name) << c.vk << " " << c.flags;
    }
}

}  // namespace
}  // namespace keylume

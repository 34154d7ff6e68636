/*
 * Checks how LoadAppConfig reads a config.xml into an AppConfig (language flag, USB ids, interface
 * and subdevice, function-key entries and key combos) and how ParseKeyComboSteps splits a combo's
 * code text into key and delay steps. Each case writes its text to a file in a temporary folder
 * through LoadFrom and loads it into a default AppConfig. A file that cannot be used must
 * therefore leave the initial values that ExpectInitial checks. The cases cover element order,
 * unknown elements, lenient number parsing, encoding detection and the configuration the product
 * ships.
 */
#include "settings/AppConfig.h"
#include "settings/KeyAction.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

using testing::TempFolder;
using testing::WriteText;

// LoadAppConfig takes a path, so the text goes through a real file; `parsed`, when given, receives
// its result, and the config is returned either way.
AppConfig LoadFrom(const std::string& text, bool* parsed = nullptr) {
    TempFolder folder;
    const std::string path = folder.File("config.xml");
    WriteText(path, text);
    AppConfig config;
    const bool ok = LoadAppConfig(config, path);
    if (parsed) *parsed = ok;
    return config;
}

void ExpectInitial(const AppConfig& config) {
    EXPECT_FALSE(config.isChinese);
    EXPECT_EQ(config.vid, 0);
    EXPECT_EQ(config.pid, 0);
    EXPECT_EQ(config.usbInterface, 0);
    EXPECT_EQ(config.subdevice, 0);
    EXPECT_TRUE(config.functionKeys.empty());
    EXPECT_TRUE(config.keyCombos.empty());
}

// Function entries with an empty or absent name (a, b) are dropped, and an absent code or path
// reads as 0 or empty. Combo entries are kept even with no name or no code.
TEST(AppConfigTest, ReadsEveryElementInAnyOrderAmongOthers) {
    bool parsed = false;
    const AppConfig config = LoadFrom(
        "<combkey><x name=\"Copy\" code=\"17:0,67:0\"/><y code=\"16\"/><z "
        "name=\"Empty\"/></combkey>\n"
        "<unknown vid=\"1\"/>\n"
        "<funkey>\n"
        "  <a name=\"\" code=\"10001\" path=\"ignored\"/>\n"
        "  <b code=\"10002\" path=\"no name\"/>\n"
        "  <c name=\"Calculator\" code=\"10001\" path=\"gnome-calculator\"/>\n"
        "  <d name=\"Mail\" code=\"10001\" path=\"mailto:\" argm=\"-x y\"/>\n"
        "  <e name=\"Mute\"/>\n"
        "</funkey>\n"
        "<usb vid=\"0x4B4C\" pid=\"0001\" interface=\"-1\" subdevice=\"zz\"/>\n"
        "<local language=\"cn\"/>\n"
        "<local language=\"en\"/>\n",
        &parsed);
    EXPECT_TRUE(parsed);
    // The cn and en local elements conflict, and the result shows that the earlier one wins.
    EXPECT_TRUE(config.isChinese);  // the first local counts
    EXPECT_EQ(config.vid, 0x4B4C);
    EXPECT_EQ(config.pid, 1);
    EXPECT_EQ(config.usbInterface, -1);
    // "zz" has no hex digit, so subdevice stays 0, while pid "0001" reads as hex 1.
    EXPECT_EQ(config.subdevice, 0);

    const std::vector<FunctionKeyEntry> expectedKeys = {
        {"Calculator", 10001, "gnome-calculator", ""},
        {"Mail", 10001, "mailto:", "-x y"},
        {"Mute", 0, "", ""},
    };
    // Entries keep the file's order, duplicate codes included.
    EXPECT_EQ(config.functionKeys, expectedKeys);
    // Of two entries with the same code, the first is the one found.
    ASSERT_NE(FindFunctionKey(config, 10001), nullptr);
    EXPECT_EQ(FindFunctionKey(config, 10001)->name, "Calculator");
    EXPECT_EQ(FindFunctionKey(config, 10003), nullptr);

    const std::vector<KeyComboEntry> expectedCombos = {
        {"Copy", {{17, 0}, {67, 0}}},
        {"", {{16, 0}}},
        {"Empty", {}},
    };
    EXPECT_EQ(config.keyCombos, expectedCombos);
}

// Only the exact text "cn" sets the flag; other case, a leading blank, no attribute or no local
// element all give false.
TEST(AppConfigTest, LanguageIsChineseOnlyForExactlyCn) {
    const std::pair<const char*, bool> cases[] = {
        {"<local language=\"cn\"/>", true},
        {"<local language=\"CN\"/>", false},
        {"<local language=\" cn\"/>", false},
        {"<local language=\"en\"/>", false},
        {"<local/>", false},
        {"<usb/>", false},
    };
    for (const auto& [text, chinese] : cases) {
        EXPECT_EQ(LoadFrom(text).isChinese, chinese) << text;
    }
}

// Each value is hex with an optional 0x, leading blanks and sign. Reading stops at the first
// non-hex character ("12zz" gives 0x12), no digits give 0, and nine F digits, past 32 bits, give
// -1.
TEST(AppConfigTest, UsbIdsAreHexWithOrWithoutPrefix) {
    const std::pair<const char*, int32_t> cases[] = {
        {"4B4C", 0x4B4C}, {"0x4b4c", 0x4B4C}, {" 0X10", 0x10}, {"-0x1", -1},
        {"12zz", 0x12},   {"zz", 0},          {"", 0},         {"0xFFFFFFFFF", -1},
    };
    for (const auto& [text, value] : cases) {
        const AppConfig config =
            LoadFrom(std::string("<usb vid=\"") + text + "\" pid=\"" + text + "\"/>");
        EXPECT_EQ(config.vid, value) << text;
        EXPECT_EQ(config.pid, value) << text;
    }
}

// Codes are decimal with trailing text ignored; "4294967295" (2^32 - 1) and "-1" both come out as
// -1 in an int32.
TEST(AppConfigTest, FunctionCodeWrapsLikeAnUnsignedNumber) {
    const std::pair<const char*, int32_t> cases[] = {
        {"10001", 10001}, {" 10001x", 10001}, {"-1", -1}, {"4294967295", -1}, {"abc", 0},
    };
    for (const auto& [text, code] : cases) {
        const AppConfig config =
            LoadFrom(std::string("<funkey><k name=\"n\" code=\"") + text + "\"/></funkey>");
        ASSERT_EQ(config.functionKeys.size(), 1u) << text;
        EXPECT_EQ(config.functionKeys[0].code, code) << text;
    }
}

// Steps are comma-separated "key:delay" tokens. Blanks inside a number vanish ("1 0" gives 10),
// empty tokens are skipped, a missing delay is 0, a third field is ignored and non-numbers read as
// 0.
TEST(AppConfigTest, ParsesKeyComboSteps) {
    const std::pair<const char*, std::vector<KeyComboStep>> cases[] = {
        {"16 : 0 ,  65:1 0,, 65", {{16, 0}, {65, 10}, {65, 0}}},
        {"", {}},
        {",,,", {}},
        {",17:5,", {{17, 5}}},
        {"17:5:99", {{17, 5}}},
        {"x:y", {{0, 0}}},
        {"-3:-4", {{-3, -4}}},
        {"::,18:1", {{18, 1}}},  // a token of colons only names no key
    };
    for (const auto& [text, steps] : cases) {
        EXPECT_EQ(ParseKeyComboSteps(text), steps) << "\"" << text << "\"";
    }
    // Tabs and line breaks inside the attribute become blanks when parsed.
    const AppConfig config =
        LoadFrom("<combkey><k name=\"n\" code=\"17\t:\n1,\r\n67\"/></combkey>");
    ASSERT_EQ(config.keyCombos.size(), 1u);
    EXPECT_EQ(config.keyCombos[0].steps, (std::vector<KeyComboStep>{{17, 1}, {67, 0}}));
}

TEST(AppConfigTest, UnusableFilesLeaveTheInitialValues) {
    const char* cases[] = {
        // One enclosing root hides every element.
        "<config><local language=\"cn\"/><usb vid=\"1\"/>"
        "<funkey><k name=\"n\" code=\"1\"/></funkey></config>",
        // Cut off.
        "<local language=\"cn\"/><usb vid=\"1\"",
        "",
        "not xml at all",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        ExpectInitial(LoadFrom(text));
    }
    AppConfig config;
    // A path that cannot be read makes LoadAppConfig return false without touching the config.
    EXPECT_FALSE(LoadAppConfig(config, "/nonexistent/config.xml"));
    ExpectInitial(config);
}

TEST(AppConfigTest, EncodingIsDetected) {
    // "<local language="cn"/><funkey><k name="Ü" code="10001"/></funkey>" in
    // UTF-16 little-endian with its byte-order mark.
    const std::u16string text =
        u"<local language=\"cn\"/><funkey><k name=\"\u00DC\" code=\"10001\"/></funkey>";
    // Builds little-endian UTF-16: the FF FE mark, then each unit's low byte before its high byte.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    const AppConfig config = LoadFrom(bytes);
    EXPECT_TRUE(config.isChinese);
    ASSERT_EQ(config.functionKeys.size(), 1u);
    // U+00DC is stored as UTF-8: 0xDC splits into 110 00011 and 10 011100, which gives C3 9C.
    EXPECT_EQ(config.functionKeys[0].name, "\xC3\x9C");
}

// The configuration the product ships.
TEST(AppConfigTest, ShippedConfigurationNamesTheKeyboardAndUsableEntries) {
    AppConfig config;
    // Reads the real packaged file, so this fails when its ids or entries change.
    ASSERT_TRUE(LoadAppConfig(config, std::string(KEYLUME_SOURCE_DIR) + "/packaging/config.xml"));
    EXPECT_FALSE(config.isChinese);
    EXPECT_EQ(config.vid, 0x4B4C);
    EXPECT_EQ(config.pid, 0x0001);
    EXPECT_EQ(config.usbInterface, 1);
    EXPECT_EQ(config.subdevice, 2);

    ASSERT_FALSE(config.functionKeys.empty());
    std::set<int32_t> codes;
    for (const FunctionKeyEntry& entry : config.functionKeys) {
        SCOPED_TRACE(entry.name);
        // insert reports false for a code already in the set, so each code may appear only once.
        EXPECT_TRUE(codes.insert(entry.code).second) << "code used twice";
        EXPECT_GT(entry.code, 0);
        // 11111 is the lock code of played actions, not a host function.
        EXPECT_NE(entry.code, kLockSessionCode);
        // Codes from kFirstFunctionCode upward start a program and need a path; lower codes are
        // virtual-key codes up to 255 and take none.
        if (entry.code >= kFirstFunctionCode) {
            EXPECT_FALSE(entry.path.empty());
        } else {
            EXPECT_LE(entry.code, 255) << "a virtual-key code";
            EXPECT_TRUE(entry.path.empty());
        }
    }
    ASSERT_FALSE(config.keyCombos.empty());
    for (const KeyComboEntry& combo : config.keyCombos) {
        SCOPED_TRACE(combo.name);
        EXPECT_FALSE(combo.name.empty());
        ASSERT_FALSE(combo.steps.empty());
        // Every combo step names a key from 1 to 255 with a non-negative delay.
        for (const KeyComboStep& step : combo.steps) {
            EXPECT_GT(step.keyCode, 0);
            EXPECT_LE(step.keyCode, 255);
            EXPECT_GE(step.delay, 0);
        }
    }
}

}  // namespace
}  // namespace keylume

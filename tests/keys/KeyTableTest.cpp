/*
 * Tests the key table's mappings between evdev codes, virtual-key codes with an extended flag, and
 * scan codes, and the translator that turns raw events into hook messages. A key code here is
 * vkCode with 0x100 added for extended keys. The tests check that such codes round-trip both ways,
 * that they match the ids in the keyboard picture's positions file, and that lookups of unknown
 * values come back empty.
 */
#include "keys/KeyTable.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "keys/HookEventTranslator.h"

namespace keylume {
namespace {

// Every key of a full-size keyboard, with media and browser keys.
const uint16_t kFullSizeKeyboard[] = {
    KEY_ESC,        KEY_F1,         KEY_F2,        KEY_F3,        KEY_F4,
    KEY_F5,         KEY_F6,         KEY_F7,        KEY_F8,        KEY_F9,
    KEY_F10,        KEY_F11,        KEY_F12,       KEY_SYSRQ,     KEY_SCROLLLOCK,
    KEY_PAUSE,      KEY_GRAVE,      KEY_1,         KEY_2,         KEY_3,
    KEY_4,          KEY_5,          KEY_6,         KEY_7,         KEY_8,
    KEY_9,          KEY_0,          KEY_MINUS,     KEY_EQUAL,     KEY_BACKSPACE,
    KEY_INSERT,     KEY_HOME,       KEY_PAGEUP,    KEY_NUMLOCK,   KEY_KPSLASH,
    KEY_KPASTERISK, KEY_KPMINUS,    KEY_TAB,       KEY_Q,         KEY_W,
    KEY_E,          KEY_R,          KEY_T,         KEY_Y,         KEY_U,
    KEY_I,          KEY_O,          KEY_P,         KEY_LEFTBRACE, KEY_RIGHTBRACE,
    KEY_BACKSLASH,  KEY_DELETE,     KEY_END,       KEY_PAGEDOWN,  KEY_KP7,
    KEY_KP8,        KEY_KP9,        KEY_KPPLUS,    KEY_CAPSLOCK,  KEY_A,
    KEY_S,          KEY_D,          KEY_F,         KEY_G,         KEY_H,
    KEY_J,          KEY_K,          KEY_L,         KEY_SEMICOLON, KEY_APOSTROPHE,
    KEY_ENTER,      KEY_KP4,        KEY_KP5,       KEY_KP6,       KEY_LEFTSHIFT,
    KEY_102ND,      KEY_Z,          KEY_X,         KEY_C,         KEY_V,
    KEY_B,          KEY_N,          KEY_M,         KEY_COMMA,     KEY_DOT,
    KEY_SLASH,      KEY_RIGHTSHIFT, KEY_UP,        KEY_KP1,       KEY_KP2,
    KEY_KP3,        KEY_KPENTER,    KEY_LEFTCTRL,  KEY_LEFTMETA,  KEY_LEFTALT,
    KEY_SPACE,      KEY_RIGHTALT,   KEY_RIGHTMETA, KEY_COMPOSE,   KEY_RIGHTCTRL,
    KEY_LEFT,       KEY_DOWN,       KEY_RIGHT,     KEY_KP0,       KEY_KPDOT,
    KEY_MUTE,       KEY_VOLUMEDOWN, KEY_VOLUMEUP,  KEY_NEXTSONG,  KEY_PREVIOUSSONG,
    KEY_STOPCD,     KEY_PLAYPAUSE,  KEY_MAIL,      KEY_CALC,      KEY_HOMEPAGE,
    KEY_BACK,       KEY_FORWARD,    KEY_REFRESH,   KEY_SEARCH,    KEY_BOOKMARKS};

TEST(KeyTableTest, EveryKeyRoundTripsThroughItsKeyCodeAndHasAScanCode) {
    std::set<int32_t> keyCodes;
    for (uint16_t evdev : kFullSizeKeyboard) {
        SCOPED_TRACE(evdev);
        const KeyTableEntry* key = FindKeyByEvdevCode(evdev);
        ASSERT_NE(key, nullptr);
        // Each physical key must be a full entry, not one marked virtualKeyOnly.
        ASSERT_FALSE(key->virtualKeyOnly);
        // For example, KEY_KPENTER is virtual key 0x0D with the extended flag, giving key code
        // 0x10D, while KEY_ENTER gives 0x0D.
        const int32_t keyCode = key->vkCode | (key->extended ? 0x100 : 0);
        // A failed insert means two keys share a key code, which would leave EvdevCodeOfKeyCode
        // unable to tell them apart.
        EXPECT_TRUE(keyCodes.insert(keyCode).second) << "two keys share key code " << keyCode;
        EXPECT_EQ(EvdevCodeOfKeyCode(keyCode), evdev);
        // The lookup by virtual key must return the very same table entry, compared as a pointer.
        EXPECT_EQ(FindKeyByVirtualKey(key->vkCode, key->extended), key);
        EXPECT_NE(key->scanCode, 0);
    }
}

// Every key of the keyboard picture is one the hook can report and strokes
// can reach.
TEST(KeyTableTest, EveryKeyOfTheKeyboardPictureIsInTheTable) {
    std::ifstream in(KEYLUME_SOURCE_DIR "/uires/keyboard/positions.xml");
    // The file is read from the source tree; a tree without it skips this test instead of failing
    // it.
    if (!in) GTEST_SKIP() << "no keyboard picture positions in this tree";
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    // Matches only an id attribute directly after "<key ", capturing its decimal key code.
    const std::regex id(R"re(<key id="(\d+)")re");
    int keys = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), id); it != std::sregex_iterator();
         ++it) {
        const int32_t keyCode = std::stoi((*it)[1]);
        SCOPED_TRACE(keyCode);
        const uint16_t evdev = EvdevCodeOfKeyCode(keyCode);
        // An evdev code of 0 means the key code has no key; the assertion stops before the entry
        // below is dereferenced.
        ASSERT_NE(evdev, 0);
        const KeyTableEntry* key = FindKeyByEvdevCode(evdev);
        EXPECT_EQ(key->vkCode | (key->extended ? 0x100 : 0), keyCode);
        ++keys;
    }
    // Ensures at least one id matched, so a file whose format no longer fits the pattern cannot
    // pass with no checks at all.
    EXPECT_GT(keys, 0);
}

TEST(KeyTableTest, VirtualKeysAndScanCodes) {
    struct Case {
        uint32_t vk;
        bool extended;
        uint16_t evdev;
    };
    // The cases show the lookup rules: the extended flag tells Enter from keypad Enter, it is
    // ignored for a virtual key that only one key has, and the generic modifiers 0x10 to 0x12
    // resolve to the left key.
    for (const Case& c : {Case{0x0D, false, KEY_ENTER},
                          {0x0D, true, KEY_KPENTER},
                          {0x26, false, KEY_UP},         // only one key: flag ignored
                          {0x10, false, KEY_LEFTSHIFT},  // generic modifiers: the left key
                          {0x11, false, KEY_LEFTCTRL},
                          {0x12, false, KEY_LEFTALT},
                          {0xA3, true, KEY_RIGHTCTRL},
                          {0xAF, false, KEY_VOLUMEUP}}) {
        SCOPED_TRACE(c.vk);
        const KeyTableEntry* key = FindKeyByVirtualKey(c.vk, c.extended);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->evdevCode, c.evdev);
    }
    // Values with no entry give nullptr, and key codes without a key, such as -1 or 0x200, give
    // evdev code 0.
    EXPECT_EQ(FindKeyByVirtualKey(0x07, false), nullptr);  // unassigned virtual key
    EXPECT_EQ(FindKeyByVirtualKey(0x141, false), nullptr);
    EXPECT_EQ(FindKeyByEvdevCode(KEY_BRIGHTNESSUP), nullptr);
    EXPECT_EQ(FindKeyByEvdevCode(0xFFFF), nullptr);
    EXPECT_EQ(EvdevCodeOfKeyCode(-1), 0);
    EXPECT_EQ(EvdevCodeOfKeyCode(0x200), 0);

    // With MAPVK_VK_TO_VSC the scan code comes back: 'A' gives 0x1E, Shift 0x10 gives 0x2A, 0x5B
    // gives 0x5B; any other mapping type, such as 1, and an unknown code give 0.
    EXPECT_EQ(MapVirtualKey('A', MAPVK_VK_TO_VSC), 0x1Eu);
    EXPECT_EQ(MapVirtualKey(0x10, MAPVK_VK_TO_VSC), 0x2Au);
    EXPECT_EQ(MapVirtualKey(0x5B, MAPVK_VK_TO_VSC), 0x5Bu);
    EXPECT_EQ(MapVirtualKey('A', 1), 0u);
    EXPECT_EQ(MapVirtualKey(11111, MAPVK_VK_TO_VSC), 0u);
}

// The message kind follows the modifier state after each event: Alt held without Ctrl gives
// system-key messages, pressing right Ctrl switches back to plain ones, releasing Ctrl leaves Alt
// alone so its release is a system message, and releasing Alt is plain again.
TEST(HookEventTranslatorTest, AltWithoutCtrlGivesSystemKeyMessages) {
    HookEventTranslator t;
    struct Step {
        uint16_t code;
        int32_t value;
        WPARAM message;
    };
    const Step steps[] = {
        {KEY_A, 1, WM_KEYDOWN},      {KEY_LEFTALT, 1, WM_SYSKEYDOWN},
        {KEY_TAB, 1, WM_SYSKEYDOWN}, {KEY_TAB, 2, WM_SYSKEYDOWN},
        {KEY_TAB, 0, WM_SYSKEYUP},   {KEY_RIGHTCTRL, 1, WM_KEYDOWN},
        {KEY_DELETE, 1, WM_KEYDOWN}, {KEY_RIGHTCTRL, 0, WM_SYSKEYUP},
        {KEY_LEFTALT, 0, WM_KEYUP},  {KEY_A, 0, WM_KEYUP},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.code << " " << s.value);
        // The third field, 77, is the event time.
        auto m = t.Translate({s.code, s.value, 77});
        ASSERT_TRUE(m);
        EXPECT_EQ(m->wParam, s.message);
    }
    auto del = t.Translate({KEY_DELETE, 0, 9});
    // Delete is an extended key, so its record carries LLKHF_EXTENDED, scan code 0x53 and the time
    // 9 taken from the raw event.
    EXPECT_EQ(del->record, (KBDLLHOOKSTRUCT{0x2E, 0x53, LLKHF_EXTENDED, 9, 0}));
}

}  // namespace
}  // namespace keylume

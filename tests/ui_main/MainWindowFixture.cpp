/*
 * Writes each test's small resource set into its scratch folder and gives the fixture widget
 * lookups by object name. WriteResources writes an index, then the files it names: the two real
 * layouts copied from the source tree, and menus, translations and key positions from the texts
 * below. The fixture's SetUp calls it before loading the index from the same folder. LabelText and
 * Click search the window built by Start(), so they need that call first.
 */
#include "tests/ui_main/MainWindowFixture.h"

#include <QAbstractButton>
#include <QLabel>

namespace keylume::testing {

namespace {

// Paths are relative to the uires folder and must match the paths WriteResources writes.
constexpr char kIndex[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource>
  <layout>
    <file name="XML_MAINWND" path="layout/mainwnd.ui"/>
    <file name="macro" path="layout/macro.ui"/>
  </layout>
  <smenu><file name="menu_tray" path="menu/tray.xml"/></smenu>
  <SMENUEX><file name="MENU_MORE" path="menu/more.xml"/></SMENUEX>
  <translator>
    <file name="lang_en" path="lang/en.ts"/>
    <file name="lang_cn" path="lang/cn.ts"/>
  </translator>
  <xml><file name="keyboard_positions" path="keyboard/positions.xml"/></xml>
</resource>
)";

constexpr char kTrayMenu[] = R"(<menu>
  <item id="1" text="Firmware check"/>
  <item id="2" text="Does nothing"/>
  <sep/>
  <item id="6" text="Exit"/>
</menu>
)";

// The fixture's menu hook picks the item whose id equals menuChoice_, so these ids are what tests
// choose by.
constexpr char kMoreMenu[] = R"(<menuRoot>
  <menuItem id="1" text="Firmware check"/>
  <menuItem id="2" text="Does nothing"/>
  <menuItem id="6" text="Exit"/>
  <menuItem id="20" text="Keep running without the keyboard" check="1"/>
</menuRoot>
)";

// Holds no messages, so English texts stay as their sources.
constexpr char kEnglish[] = R"(<?xml version="1.0" encoding="utf-8"?>
<TS version="2.1" language="en"></TS>
)";

constexpr char kChinese[] = R"(<?xml version="1.0" encoding="utf-8"?>
<TS version="2.1" language="zh_CN">
  <context><name></name>
    <message><source>Firmware</source><translation>固件</translation></message>
    <message><source>Early version</source><translation>早期版本</translation></message>
    <message><source>Lighting</source><translation>灯光</translation></message>
    <message><source>Exit</source><translation>退出</translation></message>
  </context>
  <context><name>MainWnd</name>
    <message><source>Restore factory settings</source><translation>恢复出厂设置</translation></message>
    <message><source>Effect</source><translation>灯效</translation></message>
  </context>
  <context><name>menu</name>
    <message><source>Exit</source><translation>退出</translation></message>
  </context>
</TS>
)";

// Three keys: A (0x41), B (0x42) and Right Ctrl (0xA3 extended: 0x1A3).
constexpr char kPositions[] = R"(<positions>
  <key id="65" name="A" rect="10, 10, 30, 30"/>
  <key id="66" name="B" rect="50, 10, 30, 30"/>
  <key id="419" name="RCtrl" rect="90, 10, 30, 30"/>
</positions>
)";

}  // namespace

void MainWindowTest::WriteResources() {
    const std::string uires = folder_ + "/uires";
    WriteFile(uires + "/uires.idx", kIndex);
    // A missing source layout reads as an empty string, and an empty file is written in its place.
    WriteFile(uires + "/layout/mainwnd.ui",
              ReadFile(std::string(KEYLUME_SOURCE_DIR) + "/uires/layout/mainwnd.ui"));
    WriteFile(uires + "/layout/macro.ui",
              ReadFile(std::string(KEYLUME_SOURCE_DIR) + "/uires/layout/macro.ui"));
    WriteFile(uires + "/menu/tray.xml", kTrayMenu);
    WriteFile(uires + "/menu/more.xml", kMoreMenu);
    WriteFile(uires + "/lang/en.ts", kEnglish);
    WriteFile(uires + "/lang/cn.ts", kChinese);
    WriteFile(uires + "/keyboard/positions.xml", kPositions);
}

// Tries a label first, then a button; with neither it records a failure and returns an empty
// string, so the test keeps running.
QString MainWindowTest::LabelText(const char* name) {
    if (auto* label = Widget<QLabel>(name)) return label->text();
    if (auto* button = Widget<QAbstractButton>(name)) return button->text();
    ADD_FAILURE() << "no widget " << name;
    return {};
}

void MainWindowTest::Click(const char* name) {
    // ASSERT_NE returns from Click only, not from the calling test.
    auto* button = Widget<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

}  // namespace keylume::testing

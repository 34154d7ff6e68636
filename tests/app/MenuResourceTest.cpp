/*
 * Tests how MenuResource parses menu XML, and tests PopupMenu, which builds a QMenu from a
 * resource found through ResourceIndex and gives back the command of the chosen action. A menu
 * hook replaces the real popup, so the test picks an action by its text and sees the point where
 * the menu would have been shown.
 */
#include "app/MenuResource.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "app/ResourceIndex.h"
#include "tests/app/ScratchFolder.h"

namespace keylume {
namespace {

using testing::ScratchFolder;

constexpr char kClassic[] = R"(<menu>
  <item id="1" text="Firmware check"/>
  <sep/>
  <item text="Language">
    <item id="7" name="zh_cn">简体中文</item>
    <item id="8" name="jp" text="English" disable="1"/>
  </item>
  <other id="9" text="ignored"/>
  <item id="6" text="Exit"/>
</menu>)";

TEST(MenuResourceTest, ParsesItemsSeparatorsAndSubMenus) {
    const auto menu = MenuResource::FromData(kClassic);
    ASSERT_TRUE(menu);
    const auto& items = menu->Items();
    // Four items: the unknown <other> element is dropped, while <sep/> counts as an item.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].id, 1);
    EXPECT_EQ(items[0].text, QStringLiteral("Firmware check"));
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(items[2].id, 0);  // no id
    ASSERT_EQ(items[2].children.size(), 2);
    EXPECT_EQ(items[2].children[0].name, QStringLiteral("zh_cn"));
    // Without a text attribute the element's own text is used.
    EXPECT_EQ(items[2].children[0].text, QStringLiteral("简体中文"));  // element text
    EXPECT_FALSE(items[2].children[1].enabled);
    EXPECT_EQ(items[3].id, kCmdExit);
}

TEST(MenuResourceTest, AcceptsOnlyMenuRoots) {
    EXPECT_TRUE(MenuResource::FromData("<menuRoot><menuItem id='2' text='a'/><sep/></menuRoot>"));
    EXPECT_TRUE(MenuResource::FromData("<menuItem/>"));
    EXPECT_EQ(MenuResource::FromData("<menuRoot><menuItem id='2'/></menuRoot>")->Items()[0].id, 2);
    // An unclosed root, empty data and plain text fail to parse, and a well-formed root of another
    // name is refused.
    for (const char* bad : {"<window/>", "<menu>", "", "text"})
        EXPECT_FALSE(MenuResource::FromData(bad)) << bad;
}

TEST(MenuResourceTest, PopupDeliversTheChosenCommand) {
    ScratchFolder dir;
    dir.Write("uires.idx",
              "<resource><SMENU><file name='menu_tray' path='tray.xml'/></SMENU></resource>");
    dir.Write("tray.xml", kClassic);
    ResourceIndex index;
    ASSERT_TRUE(index.Load(dir.Path()));

    QString chosenText = QStringLiteral("Exit");
    QPoint shownAt;
    const MenuHook previous = SetMenuHook([&](QMenu& menu, const QPoint& at) -> QAction* {
        shownAt = at;
        for (QAction* action : menu.findChildren<QAction*>())
            if (action->text() == chosenText) return action;
        return nullptr;
    });
    // The upper-case "MENU_TRAY" still finds the entry named menu_tray, and the point reaches the
    // hook unchanged.
    auto command = PopupMenu(index, "smenu:MENU_TRAY", QPoint(10, 20));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->id, kCmdExit);
    EXPECT_EQ(shownAt, QPoint(10, 20));

    chosenText = QStringLiteral("简体中文");  // an item of the sub-menu
    command = PopupMenu(index, "smenu:menu_tray", QPoint());
    ASSERT_TRUE(command);
    EXPECT_EQ(command->id, 7);
    EXPECT_EQ(command->name, QStringLiteral("zh_cn"));

    chosenText = QStringLiteral("Language");  // a sub-menu's own action is no command
    EXPECT_FALSE(PopupMenu(index, "smenu:menu_tray", QPoint()));
    chosenText.clear();  // closed without a choice
    EXPECT_FALSE(PopupMenu(index, "smenu:menu_tray", QPoint()));
    EXPECT_FALSE(PopupMenu(index, "smenu:missing", QPoint()));
    // Puts back the hook that was set before, so later tests do not see this one.
    SetMenuHook(previous);
}

}  // namespace
}  // namespace keylume

/*
 * Tests the kNamedIds table and its lookups. It checks that the table holds 69 entries sorted by
 * name in byte order and that the ids form the run 65535 to 65603, each used once. It checks that
 * names and ids map both ways with the layout window each belongs to, and that unknown names and
 * ids give 0 or an empty name.
 */
#include "app/NamedIds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace keylume {
namespace {

TEST(NamedIdsTest, TableIsInByteOrderWithIdsFromTheStartMarker) {
    ASSERT_EQ(kNamedIds.size(), 69u);
    EXPECT_EQ(kNamedIds.front().name, "_name_start");
    EXPECT_EQ(kNamedIds.front().id, 65535);
    std::set<int32_t> ids;
    for (size_t i = 0; i < kNamedIds.size(); ++i) {
        if (i > 0) {
            // Strict less-than checks the byte order and also that no name appears twice.
            EXPECT_LT(kNamedIds[i - 1].name, kNamedIds[i].name) << kNamedIds[i].name;
        }
        EXPECT_LE(kNamedIds[i].name.size(), 51u);
        ids.insert(kNamedIds[i].id);
    }
    // Every id from 65535 to 65603 once.
    EXPECT_EQ(ids.size(), kNamedIds.size());
    EXPECT_EQ(*ids.begin(), 65535);
    EXPECT_EQ(*ids.rbegin(), 65535 + 68);
}

TEST(NamedIdsTest, IdsFollowTheLayoutsOrder) {
    const struct {
        const char* name;
        int32_t id;
        LayoutWindow window;
    } cases[] = {
        {"title", 65536, LayoutWindow::MainWindow},
        {"btn_more", 65537, LayoutWindow::MainWindow},
        {"img_keyboard", 65540, LayoutWindow::MainWindow},
        {"cbx_in_lv", 65556, LayoutWindow::MainWindow},
        {"bar_side_brightness", 65560, LayoutWindow::MainWindow},
        {"btnMin", 65561, LayoutWindow::MacroEditor},
        {"group_name", 65575, LayoutWindow::MacroListRow},
        {"key_delay", 65584, LayoutWindow::MacroListRow},
        {"btnDelete", 65596, LayoutWindow::MacroEditor},
        {"msgtitle", 65597, LayoutWindow::MessageBox},
        {"button3rd", 65603, LayoutWindow::MessageBox},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamedIdOf(c.name), c.id) << c.name;
        EXPECT_EQ(NameOfNamedId(c.id), c.name);
        ASSERT_NE(FindNamedId(c.name), nullptr);
        EXPECT_EQ(FindNamedId(c.name)->window, c.window) << c.name;
    }
}

TEST(NamedIdsTest, UnknownNamesAndIdsFindNothing) {
    // Matching is exact and case-sensitive: a prefix such as btn_mor or the upper-case BTN_MORE
    // finds nothing.
    for (const char* name : {"", "btn_max", "btn_restore", "zh_cn", "BTN_MORE", "btn_mor", "~"})
        EXPECT_EQ(NamedIdOf(name), 0) << name;
    for (const int32_t id : {0, 65534, 65604, -1}) EXPECT_TRUE(NameOfNamedId(id).empty()) << id;
}

}  // namespace
}  // namespace keylume

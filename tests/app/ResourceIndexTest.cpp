/*
 * Exercises ResourceIndex on scratch folders. Load reads the folder's uires.idx, and lookups then
 * resolve a "type:name" key, or a type and a name given separately, to a file inside that folder.
 * The tests cover lookups in any letter case, backslash separators, and reading an indexed file
 * that is missing on disk. They also check that absolute, climbing, empty or nameless entries are
 * refused, and the error state after broken loads.
 */
#include "app/ResourceIndex.h"

#include <gtest/gtest.h>

#include "tests/app/ScratchFolder.h"

namespace keylume {
namespace {

using testing::ScratchFolder;

TEST(ResourceIndexTest, FindsEntriesWhateverTheCase) {
    ScratchFolder dir;
    dir.Write("uires.idx", R"(<resource>
  <SMENUEX><file name="menu_more" path="menu/more.xml"/></SMENUEX>
  <layout><file name="XML_MAINWND" path="layout\mainwnd.ui"/></layout>
</resource>)");
    dir.Write("menu/more.xml", "<menuRoot/>");
    ResourceIndex index;
    ASSERT_TRUE(index.Load(dir.Path())) << index.ErrorString().toStdString();
    // The same entry is reached by keys differing only in letter case, both for Contains and for
    // FilePath.
    for (const char* name : {"smenuex:menu_more", "SMENUEX:MENU_MORE", "SmenuEx:Menu_More"}) {
        EXPECT_TRUE(index.Contains(QString::fromLatin1(name))) << name;
        EXPECT_EQ(index.FilePath(QString::fromLatin1(name)), dir.File("menu/more.xml"));
    }
    EXPECT_EQ(index.Read("smenuex:menu_more").value_or("?"), QByteArray("<menuRoot/>"));
    // Backslashes in the index are folder separators.
    EXPECT_EQ(index.FilePath("LAYOUT", "xml_mainwnd"), dir.File("layout/mainwnd.ui"));
    // Indexed but absent on disk: the path is known, reading gives none.
    EXPECT_FALSE(index.Read("layout:xml_mainwnd").has_value());
    EXPECT_FALSE(index.Contains("layout:macro"));
    // A key without a colon splits into no type and name, so nothing is read.
    EXPECT_FALSE(index.Read("no colon").has_value());
}

TEST(ResourceIndexTest, RefusesPathsOutsideTheFolder) {
    ScratchFolder dir;
    dir.Write("uires.idx", R"(<resource><x>
  <file name="abs" path="/etc/passwd"/>
  <file name="up" path="../secret"/>
  <file name="deep" path="a/../../secret"/>
  <file name="back" path="\etc\passwd"/>
  <file name="backup" path="..\secret"/>
  <file name="empty" path=""/>
  <file name="" path="nameless.txt"/>
  <file name="inside" path="a/../b.txt"/>
</x></resource>)");
    ResourceIndex index;
    ASSERT_TRUE(index.Load(dir.Path()));
    // Each path is absolute, climbs above the folder with slashes or backslashes, or is empty;
    // none of these entries may be indexed.
    for (const char* name : {"abs", "up", "deep", "back", "backup", "empty"})
        EXPECT_FALSE(index.Contains("x", QString::fromLatin1(name))) << name;
    // a/../b.txt normalises to b.txt, which stays inside the folder, so the entry is kept with its
    // resolved path.
    EXPECT_EQ(index.FilePath("x:inside"), dir.File("b.txt"));
    // Only "inside" survives; the entry with an empty name is dropped too, though its path is
    // harmless.
    EXPECT_EQ(index.Entries().size(), 1);
}

TEST(ResourceIndexTest, BrokenFoldersLoadNothingAndSayWhy) {
    ScratchFolder dir;
    ResourceIndex index;
    EXPECT_FALSE(index.Load(dir.File("missing")));
    EXPECT_FALSE(index.ErrorString().isEmpty());
    EXPECT_FALSE(index.Load(dir.Path()));  // no uires.idx
    // An unclosed document fails to parse, so Load refuses it.
    dir.Write("uires.idx", "<resource><x><file name='a' path='a'/>");
    EXPECT_FALSE(index.Load(dir.Path()));
    // Well-formed XML whose root is not resource is refused as well.
    dir.Write("uires.idx", "<other/>");
    EXPECT_FALSE(index.Load(dir.Path()));
    // A failed Load leaves the index unloaded and without entries.
    EXPECT_FALSE(index.IsLoaded());
    EXPECT_TRUE(index.Entries().isEmpty());
}

}  // namespace
}  // namespace keylume

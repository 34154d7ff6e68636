/*
 * Tests ResolveDataFolders, which takes the executable's folder, an optional data folder and the
 * user's config home. From them it decides whether the program runs in place or installed, where
 * resources are read and where settings are written. The cases cover a build tree, a shared data
 * tree, an explicit data folder and a read-only program folder. In each, a config.xml in the
 * writable folder overrides the shipped one.
 */
#include "app/DataFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

// A tree with a bin folder, the shared data beside it and a home.
struct Tree {
    testing::TempFolder root;
    QString Path(const char* relative) const {
        return QString::fromStdString(root.path()) + QLatin1Char('/') + QLatin1String(relative);
    }
    // A failed ASSERT here ends only this helper, not the calling test.
    void Touch(const char* relative) const {
        QDir().mkpath(QFileInfo(Path(relative)).absolutePath());
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void MakeFolder(const char* relative) const { QDir().mkpath(Path(relative)); }
};

// Settings paths are std::string in the local file name encoding, so expected paths are converted
// the same way.
std::string Str(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

TEST(DataFolders, BuiltInPlaceEverythingStaysBesideTheExecutable) {
    Tree t;
    t.Touch("build/run/config.xml");
    t.MakeFolder("build/run/uires");
    // The empty second argument means no data folder was given.
    const DataFolders f = ResolveDataFolders(t.Path("build/run"), {}, t.Path("home/.config"));
    EXPECT_FALSE(f.installed);
    EXPECT_EQ(f.resourceFolder, t.Path("build/run/uires"));
    EXPECT_EQ(f.dataFolder, t.Path("build/run"));
    EXPECT_EQ(f.settingsPaths.configXml, Str(t.Path("build/run/config.xml")));
    EXPECT_EQ(f.settingsPaths.recordXml, Str(t.Path("build/run/record.xml")));
    // Running in place must not create the private config folder.
    EXPECT_FALSE(QFileInfo::exists(t.Path("home/.config/keylume")));
}

TEST(DataFolders, InstalledReadsTheSharedDataAndWritesInThePrivateConfigFolder) {
    Tree t;
    t.MakeFolder("usr/bin");
    t.Touch("usr/share/keylume/config.xml");
    t.MakeFolder("usr/share/keylume/uires");
    // The executable has no config.xml beside it, but share/keylume next to bin has one, which
    // makes this an install.
    const DataFolders f = ResolveDataFolders(t.Path("usr/bin"), {}, t.Path("home/.config"));
    EXPECT_TRUE(f.installed);
    EXPECT_EQ(f.resourceFolder, t.Path("usr/share/keylume/uires"));
    EXPECT_EQ(f.settingsPaths.configXml, Str(t.Path("usr/share/keylume/config.xml")));
    EXPECT_EQ(f.dataFolder, t.Path("home/.config/keylume"));
    EXPECT_EQ(f.settingsPaths.ledEffectXml, Str(t.Path("home/.config/keylume/ledeffect.xml")));
    // Masking with perms::all drops special bits, so the private folder must be exactly owner
    // read, write and execute.
    EXPECT_EQ(
        std::filesystem::status(Str(f.dataFolder)).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_all);

    // A config.xml of the user's own replaces the shipped one.
    t.Touch("home/.config/keylume/config.xml");
    // Resolving again after the file appears shows the choice is made on each call.
    const DataFolders own = ResolveDataFolders(t.Path("usr/bin"), {}, t.Path("home/.config"));
    EXPECT_EQ(own.settingsPaths.configXml, Str(t.Path("home/.config/keylume/config.xml")));
}

TEST(DataFolders, DataDirOverridesBoth) {
    Tree t;
    t.MakeFolder("usr/bin");
    t.Touch("usr/share/keylume/config.xml");
    t.MakeFolder("data");
    const DataFolders f =
        ResolveDataFolders(t.Path("usr/bin"), t.Path("data"), t.Path("home/.config"));
    EXPECT_EQ(f.dataFolder, t.Path("data"));
    EXPECT_EQ(f.settingsPaths.macroXml, Str(t.Path("data/macro.xml")));
    // Without a config.xml of its own, the data folder still takes config.xml from the shared
    // data.
    EXPECT_EQ(f.settingsPaths.configXml, Str(t.Path("usr/share/keylume/config.xml")));
    EXPECT_FALSE(QFileInfo::exists(t.Path("home/.config/keylume")));

    t.Touch("data/config.xml");
    const DataFolders own =
        ResolveDataFolders(t.Path("usr/bin"), t.Path("data"), t.Path("home/.config"));
    EXPECT_EQ(own.settingsPaths.configXml, Str(t.Path("data/config.xml")));
}

TEST(DataFolders, AReadOnlyProgramFolderWithConfigCountsAsInstalled) {
    Tree t;
    t.Touch("opt/keylume/config.xml");
    // Owner read and execute only, so the folder cannot be written.
    QFile::setPermissions(t.Path("opt/keylume"), QFile::ReadOwner | QFile::ExeOwner);
    const DataFolders f = ResolveDataFolders(t.Path("opt/keylume"), {}, t.Path("home/.config"));
    // Write permission comes back before any early skip, so the temporary root can still be
    // removed.
    QFile::setPermissions(t.Path("opt/keylume"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Root may write anywhere, so the folder would count as writable and the expectations below
    // would not hold.
    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    EXPECT_TRUE(f.installed);
    EXPECT_EQ(f.dataFolder, t.Path("home/.config/keylume"));
    EXPECT_EQ(f.settingsPaths.configXml, Str(t.Path("opt/keylume/config.xml")));
}

// The same folder, its writability decided by the probe, so that the rule is
// checked whoever runs the test.
TEST(DataFolders, AReadOnlyUnpackedFolderKeepsItsConfigAndResources) {
    Tree t;
    t.Touch("opt/keylume/config.xml");
    t.MakeFolder("opt/keylume/uires");
    // The fourth argument decides writability; answering false for every folder gives the
    // read-only result even for root.
    const auto readOnly = [](const QString&) { return false; };
    const DataFolders f =
        ResolveDataFolders(t.Path("opt/keylume"), {}, t.Path("home/.config"), readOnly);
    EXPECT_TRUE(f.installed);
    EXPECT_EQ(f.settingsPaths.configXml, Str(t.Path("opt/keylume/config.xml")));
    EXPECT_EQ(f.resourceFolder, t.Path("opt/keylume/uires"));
    EXPECT_EQ(f.dataFolder, t.Path("home/.config/keylume"));
    EXPECT_EQ(f.settingsPaths.sideModelXml, Str(t.Path("home/.config/keylume/sidemodel.xml")));

    // A config.xml of the user's own still comes first.
    t.Touch("home/.config/keylume/config.xml");
    const DataFolders own =
        ResolveDataFolders(t.Path("opt/keylume"), {}, t.Path("home/.config"), readOnly);
    EXPECT_EQ(own.settingsPaths.configXml, Str(t.Path("home/.config/keylume/config.xml")));
}

}  // namespace
}  // namespace keylume

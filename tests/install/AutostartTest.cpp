#include "app/Autostart.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

TEST(Autostart, TogglingWritesAndRemovesTheEntry) {
    testing::TempFolder home;
    const QString config = QString::fromStdString(home.path()) + QStringLiteral("/config");
    Autostart autostart(config, QStringLiteral("/usr/bin/keylume"));
    EXPECT_FALSE(autostart.IsEnabled());
    EXPECT_EQ(autostart.EntryPath(), config + QStringLiteral("/autostart/keylume.desktop"));

    ASSERT_TRUE(autostart.SetEnabled(true));
    EXPECT_TRUE(autostart.IsEnabled());
    QFile entry(autostart.EntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("\nExec=\"/usr/bin/keylume\" -hid\n"));
    entry.close();
    ASSERT_TRUE(autostart.SetEnabled(true));  // again: still one entry

    ASSERT_TRUE(autostart.SetEnabled(false));
    EXPECT_FALSE(autostart.IsEnabled());
    EXPECT_TRUE(autostart.SetEnabled(false));
}

TEST(Autostart, ExecutablePathsWithSpecialCharactersAreQuoted) {
    Autostart autostart(QStringLiteral("/x"), QStringLiteral("/home/a b/100%/\"k\"$/keylume"));
    EXPECT_TRUE(autostart.EntryText().contains(
        QStringLiteral("Exec=\"/home/a b/100%%/\\\"k\\\"\\$/keylume\" -hid\n")))
        << autostart.EntryText().toStdString();
}

TEST(Autostart, TheEntryIsAValidDesktopFile) {
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    testing::TempFolder home;
    Autostart autostart(QString::fromStdString(home.path()), QStringLiteral("/usr/bin/keylume"));
    ASSERT_TRUE(autostart.SetEnabled(true));
    QProcess check;
    check.start(validator, {autostart.EntryPath()});
    ASSERT_TRUE(check.waitForFinished(10000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
}

}  // namespace
}  // namespace keylume

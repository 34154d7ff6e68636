/*
 * Tests the autostart entry that Autostart writes under a given config folder. The first test
 * turns the entry on and off twice each and checks its path and its Exec line. The table of
 * executable paths is checked two ways: against the text EntryText builds, and against
 * desktop-file-validate run on the written file when that tool is installed.
 */
#include "app/Autostart.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

// A temporary home keeps the entry out of the real user config; the entry lands in the autostart
// subfolder of the folder passed first.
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
    // The newlines on both sides make this match a whole line, so a longer or shorter Exec line
    // fails.
    EXPECT_TRUE(entry.readAll().contains("\nExec=\"/usr/bin/keylume\" --keep-running -hid\n"));
    entry.close();
    ASSERT_TRUE(autostart.SetEnabled(true));  // again: still one entry

    ASSERT_TRUE(autostart.SetEnabled(false));
    EXPECT_FALSE(autostart.IsEnabled());
    // Disabling an entry that is already gone still counts as success.
    EXPECT_TRUE(autostart.SetEnabled(false));
}

// Paths with the characters the desktop entry format reserves. Inside the
// quotes ", `, $ and \ get a backslash, and the string escapes then double
// every backslash: the file holds \\$ for $ and \\\\ for \.
const struct {
    const char* executable;
    const char* exec;  // the Exec line as the file must hold it
} kExecCases[] = {
    {"/usr/bin/keylume", R"(Exec="/usr/bin/keylume" --keep-running -hid)"},
    {"/home/a b/keylume", R"(Exec="/home/a b/keylume" --keep-running -hid)"},
    {"/opt/100%/keylume", R"(Exec="/opt/100%%/keylume" --keep-running -hid)"},
    {"/opt/$HOME/keylume", R"(Exec="/opt/\\$HOME/keylume" --keep-running -hid)"},
    {"/opt/\"k\"/keylume", R"(Exec="/opt/\\"k\\"/keylume" --keep-running -hid)"},
    {"/opt/`k`/keylume", R"(Exec="/opt/\\`k\\`/keylume" --keep-running -hid)"},
    {"/opt/a\\b/keylume", R"(Exec="/opt/a\\\\b/keylume" --keep-running -hid)"},
    {"/opt/'k';&|<>~*?#()/keylume", R"(Exec="/opt/'k';&|<>~*?#()/keylume" --keep-running -hid)"},
    {"/opt/a\tb\nc/keylume", R"(Exec="/opt/a\tb\nc/keylume" --keep-running -hid)"},
};

// EntryText builds the text without writing anything, so the config folder "/x" is never touched;
// for example the % case must come out as %%.
TEST(Autostart, ExecutablePathsWithReservedCharactersAreQuotedAndEscaped) {
    for (const auto& c : kExecCases) {
        Autostart autostart(QStringLiteral("/x"), QString::fromUtf8(c.executable));
        const QString text = autostart.EntryText();
        EXPECT_TRUE(
            text.contains(QLatin1Char('\n') + QString::fromUtf8(c.exec) + QLatin1Char('\n')))
            << c.executable << "\n"
            << text.toStdString();
    }
}

TEST(Autostart, TheEntryIsAValidDesktopFile) {
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    for (const auto& c : kExecCases) {
        // A fresh home per case keeps one case's entry from being validated in place of another's.
        testing::TempFolder home;
        Autostart autostart(QString::fromStdString(home.path()), QString::fromUtf8(c.executable));
        ASSERT_TRUE(autostart.SetEnabled(true));
        QProcess check;
        // Merged channels put the validator's complaints into the failure message.
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(validator, {autostart.EntryPath()});
        // A validator that hangs for 10 seconds fails the case instead of blocking the suite.
        ASSERT_TRUE(check.waitForFinished(10000));
        EXPECT_EQ(check.exitCode(), 0) << c.executable << ": " << check.readAll().toStdString();
    }
}

}  // namespace
}  // namespace keylume

// The windows' places: fitting a place to a screen, the window.xml file, and
// a window coming back where it was left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QWidget>

#include "tests/support/TempFolder.h"
#include "ui/form/WindowGeometry.h"

namespace keylume {
namespace {

// Fitting results below are traced against this 1280x672 work area and the 960x600 minimum.
const QRect kScreen(0, 0, 1280, 672);  // 1280x720 less a 48 px panel
const QSize kMinimum(960, 600);

TEST(WindowGeometryTest, PlacesAreFittedIntoTheScreen) {
    struct Case {
        const char* what;
        QRect wanted;
        QRect fitted;
    } cases[] = {
        {"inside stays", {100, 40, 1000, 620}, {100, 40, 1000, 620}},
        {"too large is cut to the screen", {0, 0, 1920, 1080}, {0, 0, 1280, 672}},
        {"too small grows to the minimum", {10, 10, 400, 300}, {10, 10, 960, 600}},
        {"off the right edge moves in", {900, 100, 1000, 600}, {280, 72, 1000, 600}},
        {"on a screen that is gone moves in", {-3000, -200, 1000, 600}, {0, 0, 1000, 600}},
    };
    // Traces: 1920x1080 is cut to 1280x672; 400x300 grows to 960x600 and keeps its corner; at
    // 900,100 the right edge 1900 exceeds 1280, so x becomes 280, and the bottom 700 exceeds 672,
    // so y becomes 72; -3000,-200 is moved to 0,0.
    for (const Case& c : cases)
        EXPECT_EQ(FitToScreen(c.wanted, kMinimum, kScreen), c.fitted) << c.what;
    // A screen smaller than the minimum: the screen wins.
    EXPECT_EQ(FitToScreen({0, 0, 1000, 700}, kMinimum, {0, 0, 800, 500}), QRect(0, 0, 800, 500));
}

TEST(WindowGeometryTest, FirstPlaceIsCentredAndFitsTheScreen) {
    // A hint 700 high does not fit the 672-high area, so the size becomes 1040x605, centred on the
    // area.
    EXPECT_EQ(DefaultPlace({1040, 700}, kMinimum, kScreen).size(), QSize(1040, 605));
    EXPECT_EQ(DefaultPlace({1040, 700}, kMinimum, kScreen).center(), kScreen.center());
    const QRect large(1280, 0, 1920, 1032);
    // Here the hint fits: x = 1280 + (1920 - 1040) / 2 = 1720 and y = (1032 - 700) / 2 = 166.
    EXPECT_EQ(DefaultPlace({1040, 700}, kMinimum, large), QRect(1720, 166, 1040, 700));
}

TEST(WindowGeometryTest, FileKeepsPlacesAndFolder) {
    testing::TempFolder folder;
    WindowStateFile state;
    // A negative x and a screen name are stored too, and must come back unchanged after the save
    // and load round trip.
    state.windows[QStringLiteral("main")] = {QRect(-1200, 30, 1100, 650), true,
                                             QStringLiteral("HDMI-1")};
    state.windows[QStringLiteral("macro")] = {QRect(200, 100, 860, 560), false, QString()};
    state.macroFolder = QStringLiteral("/home/user/macros");
    ASSERT_TRUE(state.Save(folder.File("window.xml")));

    WindowStateFile read;
    ASSERT_TRUE(read.Load(folder.File("window.xml")));
    EXPECT_EQ(read.windows, state.windows);
    EXPECT_EQ(read.macroFolder, state.macroFolder);

    // Broken or missing files read as empty; a place without area is dropped.
    folder.Write("broken.xml", "<window name=\"main\" x=\"1\"");
    // A failed load leaves the windows empty rather than keeping the earlier contents.
    EXPECT_FALSE(read.Load(folder.File("broken.xml")));
    EXPECT_TRUE(read.windows.empty());
    EXPECT_FALSE(read.Load(folder.File("missing.xml")));
    folder.Write("flat.xml", "<window name=\"main\" x=\"1\" y=\"2\" width=\"0\" height=\"50\"/>");
    // A zero width is dropped while the file still loads.
    EXPECT_TRUE(read.Load(folder.File("flat.xml")));
    EXPECT_TRUE(read.windows.empty());
}

TEST(WindowGeometryTest, WindowComesBackWhereItWasLeft) {
    testing::TempFolder folder;
    SetWindowStatePath(folder.File("window.xml"));
    GetWindowState() = WindowStateFile{};
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    const QRect left(area.x() + 30, area.y() + 20, 500, 300);
    {
        QWidget window;
        window.setMinimumSize(200, 100);
        auto* placement = new WindowPlacement(&window, QStringLiteral("main"));
        // Nothing is stored yet, so the window is centred in the primary screen's work area.
        placement->Restore();  // nothing stored: centred
        EXPECT_EQ(window.geometry().center(), area.center());
        window.show();
        window.setGeometry(left);
        window.hide();  // remembered and written
    }
    ASSERT_TRUE(QFile::exists(QString::fromStdString(folder.File("window.xml"))));
    // Clears the in-memory state and sets the path again, so Restore can only use what was written
    // to the file.
    GetWindowState() = WindowStateFile{};
    SetWindowStatePath(folder.File("window.xml"));  // as a new start reads it
    QWidget again;
    again.setMinimumSize(200, 100);
    auto* placement = new WindowPlacement(&again, QStringLiteral("main"));
    placement->Restore();
    EXPECT_EQ(again.geometry(), left);
    SetWindowStatePath({});
}

TEST(WindowGeometryTest, MaximizedWindowComesBackMaximizedWithItsNormalPlace) {
    testing::TempFolder folder;
    SetWindowStatePath(folder.File("window.xml"));
    GetWindowState() = WindowStateFile{};
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    const QRect normal(area.x() + 40, area.y() + 30, 420, 260);
    {
        QWidget window;
        auto* placement = new WindowPlacement(&window, QStringLiteral("main"));
        placement->Restore();
        // The geometry is set before maximizing, so the normal place must be saved, not the
        // maximized one.
        window.setGeometry(normal);
        window.show();
        window.showMaximized();
        QApplication::processEvents();
        window.hide();
    }
    WindowStateFile written;
    ASSERT_TRUE(written.Load(folder.File("window.xml")));
    ASSERT_EQ(written.windows.count(QStringLiteral("main")), 1u);
    EXPECT_TRUE(written.windows[QStringLiteral("main")].maximized);
    EXPECT_EQ(written.windows[QStringLiteral("main")].normal, normal);

    SetWindowStatePath(folder.File("window.xml"));
    QWidget again;
    auto* placement = new WindowPlacement(&again, QStringLiteral("main"));
    placement->Restore();
    // Restore sets the normal geometry; showing then maximizes, and showNormal goes back to that
    // same normal place.
    EXPECT_EQ(again.geometry(), normal);
    again.show();
    QApplication::processEvents();
    EXPECT_TRUE(again.isMaximized());
    again.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(again.geometry(), normal);
    SetWindowStatePath({});
}

TEST(WindowGeometryTest, MacroDialogsOpenInTheLastFolderElseHome) {
    testing::TempFolder folder;
    SetWindowStatePath(folder.File("window.xml"));
    GetWindowState() = WindowStateFile{};
    // With no folder remembered, the start folder is home.
    EXPECT_EQ(MacroFileStartFolder(), QDir::homePath());
    QDir().mkpath(QString::fromStdString(folder.File("macros")));
    // Given a file path, its containing folder is remembered and written to window.xml.
    RememberMacroFileFolder(QString::fromStdString(folder.File("macros/one.xml")));
    EXPECT_EQ(MacroFileStartFolder(), QString::fromStdString(folder.File("macros")));
    WindowStateFile written;
    ASSERT_TRUE(written.Load(folder.File("window.xml")));
    EXPECT_EQ(written.macroFolder, QString::fromStdString(folder.File("macros")));
    // A folder that is gone: home again.
    QDir(QString::fromStdString(folder.File("macros"))).removeRecursively();
    EXPECT_EQ(MacroFileStartFolder(), QDir::homePath());
    SetWindowStatePath({});
}

}  // namespace
}  // namespace keylume

// The window's side of the session-bus service: a script's change moves the
// widgets and reaches the keyboard the window's way, a change in the window
// is announced, and Show, Hide and Quit act on the window.
#include <QComboBox>
#include <QSignalSpy>
#include <QSlider>

#include "app/remote/LightingDbusService.h"
#include "app/remote/WindowLightingRemote.h"
#include "settings/ProfileStore.h"
#include "tests/remote/PrivateBus.h"
#include "tests/ui_main/MainWindowFixture.h"

namespace keylume::testing {
namespace {

// Builds on MainWindowTest's window and simulated keyboard. It adds a private bus, a
// WindowLightingRemote over the window and a LightingDbusService over that remote.
class WindowScriptingTest : public MainWindowTest {
  protected:
    // The window with its service on a bus of the test's own, as start-up
    // makes them. The methods are called directly, as the bus would.
    CMainDlg& StartWithService() {
        // Without a daemon the window starts with no service, leaving service_ null; every test
        // checks for that and skips.
        if (!bus_.IsRunning()) return Start();
        CMainDlg& window = Start();
        remote_ = std::make_unique<WindowLightingRemote>(window);
        service_ = std::make_unique<LightingDbusService>(*remote_, WindowActionsOf(window));
        QString error;
        EXPECT_TRUE(service_->Register(bus_.Connect(QStringLiteral("window")), &error))
            << error.toStdString();
        // This is what lets a change made in the widgets reach LightingChanged and ProfileChanged,
        // as the announcement tests below check.
        ForwardWindowChanges(window, *service_);
        return window;
    }

    // The service is dropped before the remote it was built over, and both go before the window is
    // torn down. The profile store is then replaced with a fresh one, so profiles loaded by one
    // test don't carry into the next.
    void TearDown() override {
        service_.reset();
        remote_.reset();
        MainWindowTest::TearDown();
        GetProfileStore() = ProfileStore{};
    }

    // Reads one key from the map carried as the first argument of the index-th caught signal.
    QVariant Announced(const QSignalSpy& spy, int index, const char* key) {
        return spy[index][0].toMap().value(QLatin1String(key));
    }

    // The bus is declared before the service, so it is destroyed after it.
    PrivateBus bus_;
    std::unique_ptr<WindowLightingRemote> remote_;
    std::unique_ptr<LightingDbusService> service_;
};

TEST_F(WindowScriptingTest, AScriptedChangeMovesTheWidgetsAndReachesTheKeyboard) {
    CMainDlg& w = StartWithService();
    if (!service_) GTEST_SKIP() << "dbus-daemon could not be started";
    ASSERT_FALSE(w.IsWindowDestroyed());
    QSignalSpy announced(service_.get(), &LightingDbusService::LightingChanged);
    // Reports are cleared so the log below holds only the two changes made here.
    sim_->ClearReports();

    // Each change is announced once, however many widgets it moved.
    EXPECT_TRUE(
        service_->SetEffect(12, {{QStringLiteral("brightness"), 3}, {QStringLiteral("speed"), 2}}));
    EXPECT_EQ(Widget<QComboBox>("cbx_color_effect")->currentIndex(), 12);
    EXPECT_EQ(Widget<QSlider>("bar_const_brightness_1")->value(), 3);
    EXPECT_EQ(Widget<QSlider>("bar_general_speed_1")->value(), 2);
    QCoreApplication::processEvents();
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(Announced(announced, 0, "effect").toInt(), 12);

    EXPECT_TRUE(service_->SetSideLight(4, {{QStringLiteral("level"), 3}}));
    EXPECT_EQ(Widget<QComboBox>("cbx_side_color_effect")->currentIndex(), 4);
    EXPECT_EQ(Widget<QSlider>("bar_side_brightness")->value(), 3);
    QCoreApplication::processEvents();
    ASSERT_EQ(announced.count(), 2);
    EXPECT_EQ(Announced(announced, 1, "side_level").toInt(), 3);

    // The first report carries effect 12 as 0C, brightness 3 and speed 2; the second comes from
    // the side-light change.
    EXPECT_EQ(HexLog(*sim_), (std::vector<std::string>{"set 07 FF FF 0C 03 02 00 00",
                                                       "set 07 FF FF 20 00 00 34 00"}));
    // Stored as the window stores.
    LightingSettings lighting;
    // The effect change is also written to ledeffect.xml, the same file the window stores its
    // settings in.
    ASSERT_TRUE(LoadLightingSettings(lighting, File("ledeffect.xml")));
    EXPECT_EQ(GetSelectedEffect(lighting), 12);
    EXPECT_EQ(GetEffect(lighting, 12)->brightness, 3);
}

TEST_F(WindowScriptingTest, AChangeTheWindowCannotStoreIsAFailure) {
    StartWithService();
    if (!service_) GTEST_SKIP() << "dbus-daemon could not be started";
    // A folder in place of the file: not writable, whoever runs the test.
    std::filesystem::remove(File("ledeffect.xml"));
    std::filesystem::create_directory(File("ledeffect.xml"));
    // Storing the effect fails and the failure names the file. The side-light call that follows
    // succeeds and Failure() is empty again, so the text describes only the last call.
    EXPECT_EQ(remote_->ApplyEffect({.effect = 7}), ApplyResult::Failed);
    EXPECT_NE(remote_->Failure().find("ledeffect.xml could not be written"), std::string::npos)
        << remote_->Failure();
    EXPECT_EQ(remote_->ApplySide({.mode = 2}), ApplyResult::Sent);
    EXPECT_EQ(remote_->Failure(), "");
}

TEST_F(WindowScriptingTest, AChangeInTheWindowIsAnnounced) {
    StartWithService();
    if (!service_) GTEST_SKIP() << "dbus-daemon could not be started";
    QSignalSpy announced(service_.get(), &LightingDbusService::LightingChanged);

    // Setting the combo's index stands in for a user's choice; the announcement is checked after
    // events are processed.
    Widget<QComboBox>("cbx_color_effect")->setCurrentIndex(9);
    QCoreApplication::processEvents();
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(Announced(announced, 0, "effect").toInt(), 9);

    Widget<QSlider>("bar_const_brightness_1")->setValue(1);
    QCoreApplication::processEvents();
    ASSERT_EQ(announced.count(), 2);
    EXPECT_EQ(Announced(announced, 1, "brightness").toInt(), 1);

    // Choosing what is already chosen changes nothing and says nothing.
    Widget<QSlider>("bar_const_brightness_1")->setValue(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(announced.count(), 2);
}

TEST_F(WindowScriptingTest, ShowHideAndQuitActOnTheWindow) {
    CMainDlg& w = StartWithService();
    if (!service_) GTEST_SKIP() << "dbus-daemon could not be started";
    // Hide hides the window without destroying it, and Show brings it back.
    ASSERT_TRUE(w.isVisible());
    service_->Hide();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.IsWindowDestroyed());
    service_->Show();
    EXPECT_TRUE(w.isVisible());
    service_->Quit();
    EXPECT_FALSE(w.IsWindowDestroyed());  // only after the reply has gone out
    // WaitFor keeps checking until the deferred destruction has happened.
    EXPECT_TRUE(WaitFor([&] { return w.IsWindowDestroyed(); }));
}

TEST_F(WindowScriptingTest, TheKeyboardLeavingIsAnnounced) {
    StartWithService();
    if (!service_) GTEST_SKIP() << "dbus-daemon could not be started";
    QSignalSpy connection(service_.get(), &LightingDbusService::ConnectionChanged);
    // Unplugging is noticed asynchronously, so the test waits for the signal; its first argument
    // must be false.
    sim_->Unplug();
    ASSERT_TRUE(WaitFor([&] { return connection.count() > 0; }));
    EXPECT_FALSE(connection[0][0].toBool());
}

// profiles.xml names profile 1 Work and profile 2 Games, with Games's lighting selecting effect 9.
// The store is loaded before start so the window sees both profiles. A switch may announce the
// lighting more than once, so only the last announcement is checked.
TEST_F(WindowScriptingTest, AScriptSwitchesTheWindowsProfileAndSwitchesAreAnnounced) {
    WriteFile(File("profiles/2/ledeffect.xml"), R"(<effect sel="9"/>)");
    WriteFile(File("profiles.xml"), R"(<profiles active="1"><profile id="1" name="Work"/>)"
                                    R"(<profile id="2" name="Games"/></profiles>)");
    LoadProfiles(GetProfileStore(), SettingsPaths::InFolder(folder_));
    StartWithService();
    if (!service_) GTEST_SKIP() << "dbus-daemon could not be started";
    QSignalSpy profile(service_.get(), &LightingDbusService::ProfileChanged);
    QSignalSpy lighting(service_.get(), &LightingDbusService::LightingChanged);

    EXPECT_EQ(service_->GetProfiles(), (QStringList{"Work", "Games"}));
    EXPECT_TRUE(service_->SetProfile(QStringLiteral("Games")));
    QCoreApplication::processEvents();
    // The switch by name moves the profile combo to index 1 and the effect combo to effect 9.
    EXPECT_EQ(Widget<QComboBox>("cbx_in_lv")->currentIndex(), 1);
    EXPECT_EQ(Widget<QComboBox>("cbx_color_effect")->currentIndex(), 9);
    EXPECT_EQ(service_->ActiveProfile(), QStringLiteral("Games"));
    ASSERT_EQ(profile.count(), 1);
    EXPECT_EQ(profile[0][0].toString(), QStringLiteral("Games"));
    ASSERT_GE(lighting.count(), 1);
    EXPECT_EQ(Announced(lighting, lighting.count() - 1, "effect").toInt(), 9);

    // A switch in the window is announced too.
    Widget<QComboBox>("cbx_in_lv")->setCurrentIndex(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(profile.count(), 2);
    EXPECT_EQ(profile[1][0].toString(), QStringLiteral("Work"));
}

}  // namespace
}  // namespace keylume::testing

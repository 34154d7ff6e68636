// The main window against a real kernel HID device made through /dev/uhid:
// the hidraw enumeration, the udev monitor watched by the event loop, and the
// identity texts of arrival and removal. Run in a VM (run-in-vm); skips elsewhere.

#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <cstdlib>

#include "device/LinuxHidBackend.h"
#include "tests/ui_main/MainWindowFixture.h"
#include "tools/virtual-keyboard/UhidKeyboard.h"

namespace keylume::testing {
namespace {

class MainWindowVmTest : public MainWindowTest {
  protected:
    void SetUp() override {
        if (::access("/dev/uhid", R_OK | W_OK) != 0)
            GTEST_SKIP() << "/dev/uhid is missing or not accessible: run this test in a VM "
                            "(/work/shared/vm/run-in-vm)";
        MainWindowTest::SetUp();
        const char* source = ::access("/run/udev/control", F_OK) == 0 ? "udev" : "kernel";
        linux_ = std::make_unique<LinuxHidBackend>(source);
        backend_ = linux_.get();
        UhidKeyboardOptions options;
        options.vid = kVid;
        options.pid = kPid;
        keyboard_ = std::make_unique<UhidKeyboard>(options);
        ASSERT_TRUE(keyboard_->Create()) << keyboard_->Error();
        ASSERT_TRUE(WaitFor([&] { return Present(); }, std::chrono::milliseconds(5000)));
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        keyboard_.reset();
        linux_.reset();
    }
    bool Present() { return !FindHidInterfaces(*linux_, MakeDeviceFilter(GetAppConfig())).empty(); }

    std::unique_ptr<LinuxHidBackend> linux_;
    std::unique_ptr<UhidKeyboard> keyboard_;
};

TEST_F(MainWindowVmTest, BindsTheKeyboardAndFollowsItsRemovalAndArrival) {
    CMainDlg& w = Start();
    ASSERT_FALSE(w.IsWindowDestroyed());
    ASSERT_TRUE(w.IsKeyboardOpen());
    EXPECT_EQ(LabelText("version"), QStringLiteral("Firmware: v1.0"));
    // The version query and the two lighting reports reached the device.
    EXPECT_TRUE(keyboard_->WaitForReports(4, 2000));

    // During a factory restore the keyboard may go and come back.
    w.RestoreFactorySettings();
    keyboard_->Destroy();
    EXPECT_TRUE(WaitFor([&] { return !w.IsKeyboardOpen(); }, std::chrono::milliseconds(5000)));
    EXPECT_FALSE(w.IsWindowDestroyed());
    ASSERT_TRUE(keyboard_->Create()) << keyboard_->Error();
    EXPECT_TRUE(WaitFor([&] { return w.IsKeyboardOpen() && !w.IsRestoringFactory(); },
                        std::chrono::milliseconds(5000)));
    EXPECT_EQ(w.FirmwareVersion(), 0x100);

    // Afterwards a removal ends the program.
    keyboard_->Destroy();
    EXPECT_TRUE(WaitFor([&] { return w.IsWindowDestroyed(); }, std::chrono::milliseconds(5000)));
}

// Kept running without the keyboard: the uhid keyboard removed and created
// again, as a dock or a hub does; the window stays and the new device gets the
// lighting again through the arrival path.
TEST_F(MainWindowVmTest, KeptRunningTheKeyboardCanGoAndComeBack) {
    GetUserOptions() = UserOptions(File("options.xml"));
    ASSERT_TRUE(GetUserOptions().SetKeepRunningWithoutKeyboard(true));
    CMainDlg& w = Start();
    ASSERT_TRUE(w.IsKeyboardOpen());
    // The start: the version query, the lighting and the start-up task's effect.
    ASSERT_TRUE(keyboard_->WaitForReports(5, 5000));

    keyboard_->Destroy();
    ASSERT_TRUE(WaitFor([&] { return !w.IsKeyboardOpen(); }, std::chrono::milliseconds(5000)));
    EXPECT_FALSE(w.IsWindowDestroyed());
    auto* state = Widget<QLabel>("text_keyboard_state");
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->isVisible());

    const size_t before = keyboard_->Reports().size();
    ASSERT_TRUE(keyboard_->Create()) << keyboard_->Error();
    EXPECT_TRUE(WaitFor([&] { return w.IsKeyboardOpen(); }, std::chrono::milliseconds(5000)));
    // The version query (set and get), then the effect and the side light.
    EXPECT_TRUE(keyboard_->WaitForReports(before + 4, 5000));
    auto reports = keyboard_->Reports();
    ASSERT_GE(reports.size(), before + 4);
    reports.erase(reports.begin(), reports.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(reports[2].bytes,
              (std::vector<uint8_t>{0x07, 0xFF, 0xFF, 0x14, 0x05, 0x01, 0x00, 0x00}));
    EXPECT_EQ(reports[3].bytes,
              (std::vector<uint8_t>{0x07, 0xFF, 0xFF, 0x20, 0x00, 0x00, 0x40, 0x00}));
    EXPECT_FALSE(state->isVisible());
    EXPECT_FALSE(w.IsWindowDestroyed());
    GetUserOptions() = UserOptions{};
}

}  // namespace
}  // namespace keylume::testing

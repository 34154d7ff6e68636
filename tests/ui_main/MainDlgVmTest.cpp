// The main window against a real kernel HID device made through /dev/uhid:
// the hidraw enumeration, the udev monitor watched by the event loop, and the
// identity texts of arrival and removal. Run in a VM (run-in-vm); skips elsewhere.

#include <unistd.h>

#include <QApplication>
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

}  // namespace
}  // namespace keylume::testing

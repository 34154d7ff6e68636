#include <gmock/gmock.h>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>
#include <QSystemTrayIcon>
#include <cstdlib>
#include <tuple>

#include "device/HidPath.h"
#include "keys/IHookDispatcher.h"
#include "keys/IHostServices.h"
#include "keys/IKeyEventSource.h"
#include "keys/KeyboardHook.h"
#include "tests/keys/KeysTestDoubles.h"
#include "tests/ui_main/MainWindowFixture.h"
#include "ui/macro/KeyAssignmentTexts.h"
#include "ui/macro/MacroRecordDlg.h"
#include "ui/main/KeyAssignmentPage.h"

namespace keylume::testing {
namespace {

using ::testing::ElementsAre;

constexpr char kVersionQuerySet[] = "set 07 F1 00 00 00 00 00 00";
constexpr char kVersionQueryGet[] = "get 07 F1 00 00 00 00 00 00";
constexpr char kEffect20Default[] = "set 07 FF FF 14 05 01 00 00";
constexpr char kSideMode0Default[] = "set 07 FF FF 20 00 00 40 00";
constexpr char kFactoryReset[] = "write 07 F0 AA 00 00 00 00 00";

KeyAssignment Assignment(int32_t code, const char* name, const char* group) {
    KeyAssignment a;
    a.code = code;
    a.type = static_cast<int32_t>(KeyAssignmentType::SingleKey);
    a.name = name;
    a.group = group;
    return a;
}

// The tip of an assigned key in these windows: no keyboard hook runs, so the
// key functions are off and the tip says the key is inactive.
QString InactiveTip(const QString& label) {
    return AssignmentText(assignment_text::kInactiveTip).arg(label);
}

CoordButton Key(CMainDlg& window, int32_t id) {
    CoordButton b;
    EXPECT_TRUE(window.KeyboardPicture()->GetButton(id, &b)) << id;
    return b;
}

std::string OtherVendorPath() {
    return ComposeHidPath(HidPathIds{0x1234, kPid, kInterface, kCollection}, "/dev/hidraw9");
}

// --- start-up -----------------------------------------------------------------

TEST_F(MainWindowTest, StartsBoundToTheKeyboardShowingAndSendingTheStoredState) {
    GetKeyAssignmentStore().records = {Assignment(0x41, "A", ""),
                                       Assignment(0x1A3, "RCtrl", "Lighting")};
    CMainDlg& w = Start();

    ASSERT_FALSE(w.IsWindowDestroyed());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(w.IsKeyboardOpen());
    EXPECT_EQ(w.FirmwareVersion(), 0x100);
    EXPECT_EQ(LabelText("version"), QStringLiteral("Firmware: v1.0"));
    EXPECT_TRUE(Key(w, 0x41).checked);
    EXPECT_EQ(Key(w, 0x41).tip, InactiveTip("A"));
    EXPECT_TRUE(Key(w, 0x1A3).checked);
    EXPECT_EQ(Key(w, 0x1A3).tip, InactiveTip("RCtrl : Lighting"));
    EXPECT_FALSE(Key(w, 0x42).checked);

    // The version query, then the selected effect and side mode.
    EXPECT_THAT(HexLog(*sim_), ElementsAre(kVersionQuerySet, kVersionQueryGet, kEffect20Default,
                                           kSideMode0Default));
    // The lighting files exist now, with their defaults.
    EXPECT_TRUE(std::filesystem::exists(File("ledeffect.xml")));
    EXPECT_TRUE(std::filesystem::exists(File("sidemodel.xml")));

    // About 2 s later the worker sends the selected effect once more: the one
    // selected by then, when the user chose another meanwhile.
    auto* effects = Widget<QComboBox>("cbx_color_effect");
    ASSERT_NE(effects, nullptr);
    effects->setCurrentIndex(3);
    const char* effect3 = "set 07 FF FF 03 05 01 00 00";
    EXPECT_TRUE(
        WaitFor([&] { return HexLog(*sim_).size() >= 6; }, std::chrono::milliseconds(3500)));
    const auto log = HexLog(*sim_);
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[4], effect3);  // the user's choice
    EXPECT_EQ(log[5], effect3);  // the worker's re-send
    EXPECT_NE(w.TrayIcon(), nullptr);
}

// A keyboard this user may not open counts as missing; the output adds how
// to get access.
TEST_F(MainWindowTest, WithoutKeyboardSaysSoAndEnds) {
    constexpr char kMissing[] = "keylume: Please insert USB device!\n";
    for (const bool accessDenied : {false, true}) {
        SCOPED_TRACE(accessDenied ? "access denied" : "unplugged");
        boxes_.clear();
        sim_->ClearReports();
        if (accessDenied) {
            sim_->PlugIn();
            sim_->SetAccessDenied(true);
        } else {
            sim_->Unplug();
        }
        ::testing::internal::CaptureStderr();
        CMainDlg& w = Start();
        const std::string errors = ::testing::internal::GetCapturedStderr();

        EXPECT_TRUE(w.IsWindowDestroyed());
        EXPECT_FALSE(w.isVisible());
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, QStringLiteral("Please insert USB device!"));
        EXPECT_EQ(boxes_[0].caption, QStringLiteral("Warning"));
        EXPECT_EQ(boxes_[0].owner, nullptr);
        EXPECT_EQ(boxes_[0].informativeText.contains(QStringLiteral("70-keylume.rules")),
                  accessDenied);
        EXPECT_NE(errors.find(kMissing), std::string::npos) << errors;
        EXPECT_EQ(
            errors.find("keylume: The keyboard is connected, but this user may not open it.") !=
                std::string::npos,
            accessDenied)
            << errors;
        EXPECT_EQ(w.FirmwareVersion(), -1);
        // No worker: nothing is sent later.
        QTest::qWait(50);
        EXPECT_TRUE(sim_->Reports().empty());
        window_.reset();
    }
}

TEST_F(MainWindowTest, KeyAssignedToEveryKeyMarksThemAll) {
    GetKeyAssignmentStore().records = {Assignment(kAllCoordButtons, "All", "")};
    CMainDlg& w = Start();
    for (const CoordButton& b : w.KeyboardPicture()->Buttons()) {
        EXPECT_TRUE(b.checked) << b.id;
        EXPECT_EQ(b.tip, InactiveTip("All")) << b.id;
    }
}

TEST_F(MainWindowTest, ClickOnAKeyOpensTheAssignmentDialogAndStoresTheChoice) {
    MacroLibrary& macros = GetMacroLibrary();
    macros.type = static_cast<int32_t>(KeyAssignmentType::SingleKey);
    macros.skcode = 0x42;
    CMainDlg& w = Start();
    ASSERT_NE(w.KeyPage(), nullptr);
    int opened = 0;
    w.KeyPage()->SetDialogRunner([&](MacroRecordDlg&) {
        ++opened;
        return MacroRecordDlg::kResultOk;
    });

    QTest::mouseClick(w.KeyboardPicture(), Qt::LeftButton, {}, QPoint(25, 25));  // key A

    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Key(w, 0x41).checked);
    const KeyAssignment* stored = FindKeyAssignment(GetKeyAssignmentStore(), 0x41);
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->Is(KeyAssignmentType::SingleKey));
    EXPECT_NE(ReadFile(File("record.xml")).find("code=\"65\""), std::string::npos);
}

// --- key events of the desktop ---------------------------------------------------

using NoKeyEvents = test::FakeKeyEventSource;  // starts and reads nothing
using RunAtOnce = test::InlineDispatcher;

class StrokeRecorder : public IHostServices {
  public:
    void SendKeyStroke(uint8_t vk, uint32_t, uint32_t flags, uint32_t extraInfo) override {
        strokes.push_back({vk, flags});
        EXPECT_EQ(extraInfo, kSynthesisedStrokeMarker);
    }
    void OpenPath(const char*, const char*) override {}
    void LockWorkStation() override {}
    void Sleep(uint32_t) override {}
    std::vector<std::pair<int, uint32_t>> strokes;
};

class RecordingDialog : public IKeyboardHookListener {
  public:
    bool OnKeyboardHookEvent(int*, WPARAM*, LPARAM* lParam) override {
        seen.push_back(static_cast<int>(HookEventRecord(*lParam)->vkCode));
        return true;
    }
    std::vector<int> seen;
};

class MainWindowHookTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(InstallKeyboardHook(source_, dispatcher_));
    }
    void TearDown() override {
        MainWindowTest::TearDown();  // the window leaves the listeners first
        UninstallKeyboardHook();
    }
    CMainDlg& StartWithServices() {
        window_ = std::make_unique<CMainDlg>(MainDlgSetup{sim_.get(), &services_, {}});
        window_->OnInitDialog();
        return *window_;
    }
    static LRESULT Press(uint32_t vk) {
        KBDLLHOOKSTRUCT e;
        e.vkCode = vk;
        return KeyboardHookProc(HC_ACTION, WM_KEYDOWN, HookLParam(&e));
    }

    NoKeyEvents source_;
    RunAtOnce dispatcher_;
    StrokeRecorder services_;
};

TEST_F(MainWindowHookTest, AssignedKeysAreCarriedOutWhileTheKeyboardIsOpen) {
    KeyAssignment a = Assignment(0x41, "A", "");
    a.actions = {KeyAction{0x42, 0, 0, "B"}};
    GetKeyAssignmentStore().records = {a};
    CMainDlg& w = StartWithServices();

    EXPECT_EQ(Press(0x41), 1);  // swallowed, B sent instead
    EXPECT_EQ(Press(0x43), 0);  // not assigned: passed on
    EXPECT_EQ(services_.strokes, (std::vector<std::pair<int, uint32_t>>{{0x42, 0u}}));

    // While the assignment dialog records, it gets the events.
    RecordingDialog dialog;
    GetMacroLibrary().recording = true;
    w.SetOpenAssignmentDialog(&dialog);
    EXPECT_EQ(Press(0x41), 1);
    EXPECT_EQ(dialog.seen, std::vector<int>{0x41});
    w.SetOpenAssignmentDialog(nullptr);
    GetMacroLibrary().recording = false;

    // Without the keyboard, keys are left alone.
    w.RestoreFactorySettings();
    GetKeyAssignmentStore().records = {a};
    sim_->Unplug();
    ASSERT_TRUE(WaitFor([&] { return !w.IsKeyboardOpen(); }));
    EXPECT_EQ(Press(0x41), 0);

    // A window that is gone is no longer asked.
    window_.reset();
    EXPECT_EQ(Press(0x41), 0);
    EXPECT_EQ(services_.strokes.size(), 1u);
}

// --- keyboard removal and arrival ----------------------------------------------

TEST_F(MainWindowTest, UnpluggingTheKeyboardEndsTheProgram) {
    CMainDlg& w = Start();
    sim_->Unplug();
    EXPECT_TRUE(WaitFor([&] { return w.IsWindowDestroyed(); }));
    EXPECT_FALSE(w.IsKeyboardOpen());
    EXPECT_EQ(w.FirmwareVersion(), -1);
    // The label keeps the last version.
    EXPECT_EQ(LabelText("version"), QStringLiteral("Firmware: v1.0"));
    // Plugged in again before the program ended: the window binds nothing.
    sim_->ClearReports();
    sim_->PlugIn();
    QTest::qWait(50);
    EXPECT_FALSE(w.IsKeyboardOpen());
    EXPECT_TRUE(sim_->Reports().empty());
}

TEST_F(MainWindowTest, DuringFactoryRestoreUnplugKeepsTheWindowAndArrivalRebinds) {
    CMainDlg& w = Start();
    w.RestoreFactorySettings();
    ASSERT_TRUE(w.IsRestoringFactory());

    sim_->Unplug();
    ASSERT_TRUE(WaitFor([&] { return !w.IsKeyboardOpen(); }));
    QTest::qWait(20);
    EXPECT_FALSE(w.IsWindowDestroyed());
    EXPECT_EQ(w.FirmwareVersion(), -1);

    sim_->SetFirmwareVersion(0x0185);
    sim_->ClearReports();
    sim_->PlugIn();
    ASSERT_TRUE(WaitFor([&] { return w.IsKeyboardOpen(); }));
    EXPECT_FALSE(w.IsRestoringFactory());
    EXPECT_EQ(w.FirmwareVersion(), 0x0185);
    EXPECT_EQ(LabelText("version"), QStringLiteral("Firmware: v1.133"));
    // The version again, then the stored lighting.
    EXPECT_THAT(HexLog(*sim_), ElementsAre(kVersionQuerySet, kVersionQueryGet, kEffect20Default,
                                           kSideMode0Default));

    // With the flag cleared, the next removal ends the program again.
    sim_->Unplug();
    EXPECT_TRUE(WaitFor([&] { return w.IsWindowDestroyed(); }));
}

TEST_F(MainWindowTest, DeviceEventsOfOtherDevicesChangeNothing) {
    CMainDlg& w = Start();
    sim_->ClearReports();
    const std::string otherInterface =
        ComposeHidPath(HidPathIds{kVid, kPid, 0, -1}, "/dev/hidraw8");
    for (const std::string& path : {OtherVendorPath(), otherInterface, std::string("not a path")}) {
        w.OnDeviceChange(CMainDlg::DeviceEvent::Removal, path);
        w.OnDeviceChange(CMainDlg::DeviceEvent::Arrival, path);
        EXPECT_FALSE(w.IsWindowDestroyed()) << path;
        EXPECT_TRUE(w.IsKeyboardOpen()) << path;
    }
    EXPECT_TRUE(sim_->Reports().empty());
}

TEST_F(MainWindowTest, ConfiguredAnyInterfaceAcceptsEventsOfEveryInterface) {
    GetAppConfig().usbInterface = -1;
    GetAppConfig().subdevice = -1;
    CMainDlg& w = Start();
    ASSERT_TRUE(w.IsKeyboardOpen());
    w.OnDeviceChange(CMainDlg::DeviceEvent::Removal,
                     ComposeHidPath(HidPathIds{kVid, kPid, 3, 1}, "/dev/hidraw7"));
    EXPECT_TRUE(w.IsWindowDestroyed());
}

// --- lighting page ---------------------------------------------------------------

// The page's widgets as the window binds them: each change is stored, saved
// and reaches the keyboard.
TEST_F(MainWindowTest, LightingControlsOfTheWindowStoreAndSend) {
    SetEffect(GetLightingSettings(), 5, EffectSettings{2, 1, 0, 1});
    SelectEffect(GetLightingSettings(), 5);
    CMainDlg& w = Start();
    ASSERT_FALSE(w.IsWindowDestroyed());
    auto* effects = Widget<QComboBox>("cbx_color_effect");
    ASSERT_NE(effects, nullptr);
    auto storedInFile = [this](int effect) {
        LightingSettings reread;
        EXPECT_TRUE(LoadLightingSettings(reread, File("ledeffect.xml")));
        return GetEffect(reread, effect).value_or(EffectSettings{});
    };
    auto move = [this](const char* slider, int value) {
        ASSERT_NE(Widget<QSlider>(slider), nullptr) << slider;
        Widget<QSlider>(slider)->setValue(value);
    };
    sim_->ClearReports();

    Click("radio_direction_right_0");
    EXPECT_EQ(storedInFile(5), (EffectSettings{2, 1, 1, 1}));

    effects->setCurrentIndex(12);
    move("bar_const_brightness_1", 3);
    EXPECT_EQ(storedInFile(12).brightness, 3);

    // Effect 21: its speed slider sends without storing the position; the
    // loader radios store option 2, then (the hidden right one) option 1.
    effects->setCurrentIndex(21);
    move("bar_general_speed_3", 2);
    EXPECT_EQ(storedInFile(21).speed, 1);
    Click("radio_loader_center_3");
    EXPECT_EQ(storedInFile(21).selection, 2);
    Click("radio_loader_right_3");
    EXPECT_EQ(storedInFile(21).selection, 1);
    EXPECT_TRUE(Widget<QAbstractButton>("radio_loader_left_3")->isChecked());

    EXPECT_THAT(HexLog(*sim_), ElementsAre("set 07 FF FF 05 02 01 00 01",    // direction right
                                           "set 07 FF FF 0C 05 01 00 00",    // effect 12
                                           "set 07 FF FF 0C 03 01 00 00",    // brightness 3
                                           "set 07 FF FF 15 05 01 00 00",    // effect 21
                                           "set 07 FF FF 15 05 01 00 00",    // speed slider
                                           "set 07 FF FF 15 05 01 01 00",    // loader center
                                           "set 07 FF FF 15 05 01 00 00"));  // loader right
}

// --- firmware version and check ----------------------------------------------

struct VersionCase {
    uint16_t reported;
    const char* english;
    const char* chinese;
};

class FirmwareLabelTest : public MainWindowTest,
                          public ::testing::WithParamInterface<VersionCase> {};

TEST_P(FirmwareLabelTest, ShowsTheReportedVersion) {
    sim_->SetFirmwareVersion(GetParam().reported);
    CMainDlg& w = Start();
    EXPECT_EQ(w.FirmwareVersion(), GetParam().reported);
    EXPECT_EQ(LabelText("version"), QString::fromUtf8(GetParam().english));
    w.SwitchUiLanguage(true);
    EXPECT_EQ(LabelText("version"), QString::fromUtf8(GetParam().chinese));
}

INSTANTIATE_TEST_SUITE_P(Replies, FirmwareLabelTest,
                         ::testing::Values(VersionCase{0x0100, "Firmware: v1.0", "固件: v1.0"},
                                           VersionCase{0x0185, "Firmware: v1.133", "固件: v1.133"},
                                           VersionCase{0x020A, "Firmware: v2.10", "固件: v2.10"},
                                           VersionCase{0x0000, "Firmware: Early version",
                                                       "固件: 早期版本"}));

TEST_F(MainWindowTest, FirmwareCheckOnTheLatestVersionSaysSo) {
    CMainDlg& w = Start();
    sim_->ClearReports();
    w.OnMenuCommand(CMainDlg::kCmdFirmwareCheck);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(
        boxes_[0].text,
        QStringLiteral("The firmware is already the latest version and no upgrade is required."));
    EXPECT_EQ(boxes_[0].caption, QStringLiteral("Warning"));
    EXPECT_EQ(boxes_[0].buttons, QMessageBox::Ok);
    EXPECT_TRUE(sim_->Reports().empty());
    EXPECT_TRUE(w.IsKeyboardOpen());
}

TEST_F(MainWindowTest, FirmwareCheckOnAnOlderVersionQueriesAgain) {
    sim_->SetFirmwareVersion(0x0105);
    CMainDlg& w = Start();
    sim_->SetFirmwareVersion(0x0203);
    sim_->ClearReports();
    w.CheckFirmware();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(w.IsKeyboardOpen());
    EXPECT_EQ(w.FirmwareVersion(), 0x0203);
    EXPECT_EQ(LabelText("version"), QStringLiteral("Firmware: v2.3"));
    EXPECT_THAT(HexLog(*sim_), ElementsAre(kVersionQuerySet, kVersionQueryGet));
}

TEST_F(MainWindowTest, FirmwareCheckWithoutKeyboardOnlyWarns) {
    CMainDlg& w = Start();
    w.RestoreFactorySettings();  // so that the removal keeps the window
    boxes_.clear();
    sim_->Unplug();
    ASSERT_TRUE(WaitFor([&] { return !w.IsKeyboardOpen(); }));
    sim_->ClearReports();
    w.CheckFirmware();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, QStringLiteral("Please insert USB device"));
    EXPECT_FALSE(w.IsKeyboardOpen());
    EXPECT_TRUE(sim_->Reports().empty());
}

// --- factory restore -----------------------------------------------------------

TEST_F(MainWindowTest, FactoryRestoreResetsEverythingAndSendsTheReportsInOrder) {
    GetKeyAssignmentStore().records = {Assignment(0x41, "A", "")};
    ASSERT_TRUE(SaveKeyAssignments(GetKeyAssignmentStore()));
    {
        LightingSettings& l = GetLightingSettings();
        SetEffect(l, 3, EffectSettings{2, 0, 1, 2});
        SelectEffect(l, 3);
        SideLightSettings& s = GetSideLightSettings();
        SideModeSettings m;
        m.setLevel(2);
        SetSideMode(s, 5, m);
        SelectSideMode(s, 5);
        ASSERT_TRUE(SaveSideLightSettings(s));
        MacroLibrary& macros = GetMacroLibrary();
        macros.groups = {MacroGroup{"Copy", {}}};
        macros.type = 3;
        macros.repeat = 4;
        macros.delay = 50;
        macros.mode = 2;
        macros.media = 1;
        macros.function = 1;
        macros.skcode = 0x42;
        macros.recording = true;
        ASSERT_TRUE(SaveMacroLibrary(macros));
    }
    const std::string macroFileBefore = ReadFile(File("macro.xml"));
    CMainDlg& w = Start();
    ASSERT_TRUE(Key(w, 0x41).checked);
    sim_->ClearReports();

    Click("btn_restore_factory");
    ASSERT_EQ(boxes_.size(), 1u);
    // The question lists what goes, and Enter keeps everything.
    EXPECT_EQ(boxes_[0].text, AssignmentText(assignment_text::kConfirmRestore));
    for (const char* part : {"lighting", "every key assignment", "macro"})
        EXPECT_TRUE(boxes_[0].text.contains(QLatin1String(part))) << part;
    EXPECT_EQ(boxes_[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(boxes_[0].defaultButton, QMessageBox::Cancel);
    EXPECT_EQ(boxes_[0].owner, &w);
    EXPECT_TRUE(w.IsRestoringFactory());

    // The side light, the main effect (20 with its defaults), then the reset
    // (written off the UI thread).
    EXPECT_TRUE(WaitFor([&] { return HexLog(*sim_).size() >= 3; }));
    EXPECT_THAT(HexLog(*sim_), ElementsAre(kSideMode0Default, kEffect20Default, kFactoryReset));
    EXPECT_TRUE(GetKeyAssignmentStore().records.empty());
    EXPECT_EQ(ReadFile(File("record.xml")).find("code="), std::string::npos);
    EXPECT_EQ(GetSelectedEffect(GetLightingSettings()), 20);
    for (int e = 0; e < kEffectCount; ++e)
        EXPECT_EQ(*GetEffect(GetLightingSettings(), e), (EffectSettings{5, 1, 0, 1})) << e;
    EXPECT_EQ(GetSelectedSideMode(GetSideLightSettings()), 0);
    EXPECT_EQ(GetSideMode(GetSideLightSettings(), 5)->level(), 7);
    for (const CoordButton& b : w.KeyboardPicture()->Buttons()) {
        EXPECT_FALSE(b.checked) << b.id;
        EXPECT_TRUE(b.tip.isEmpty()) << b.id;
    }
    // The files hold what was restored: a reload gives the same.
    LightingSettings reread;
    ASSERT_TRUE(LoadLightingSettings(reread, File("ledeffect.xml")));
    EXPECT_EQ(GetSelectedEffect(reread), 20);
    EXPECT_EQ(*GetEffect(reread, 3), (EffectSettings{5, 1, 0, 1}));
    SideLightSettings sideReread;
    ASSERT_TRUE(LoadSideLightSettings(sideReread, File("sidemodel.xml")));
    EXPECT_EQ(GetSelectedSideMode(sideReread), 0);
    EXPECT_EQ(GetSideMode(sideReread, 5)->level(), 7);
    // The macro editor's choices are back to their defaults in memory; the
    // groups stay, and macro.xml is not written by the restore.
    const MacroLibrary& macros = GetMacroLibrary();
    EXPECT_EQ(std::make_tuple(macros.type, macros.repeat, macros.delay, macros.mode, macros.media,
                              macros.function, macros.skcode, macros.group),
              std::make_tuple(0, 1, 10, 0, 0, 0, 0, 0));
    EXPECT_FALSE(macros.recording);
    ASSERT_EQ(macros.groups.size(), 1u);
    EXPECT_EQ(macros.groups[0].name, "Copy");
    EXPECT_EQ(ReadFile(File("macro.xml")), macroFileBefore);
}

// A keyboard that does not take the reset holds its write up to the write
// time-out (3 s); the window goes on meanwhile.
TEST_F(MainWindowTest, AStalledResetWriteLeavesTheWindowResponsive) {
    CMainDlg& w = Start();
    sim_->ClearReports();
    sim_->SetWritesStall(true);

    for (int restore = 0; restore < 2; ++restore) {
        const auto before = std::chrono::steady_clock::now();
        w.RestoreFactorySettings();
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1500));
        EXPECT_TRUE(WaitFor([&] { return sim_->StalledWrites() == 1; }));
    }
    // The second restore sent its lighting reports; the reset still under way
    // stands for its own.
    EXPECT_THAT(HexLog(*sim_), ElementsAre(kSideMode0Default, kEffect20Default, kFactoryReset,
                                           kSideMode0Default, kEffect20Default));

    sim_->SetWritesStall(false);
    EXPECT_TRUE(WaitFor([&] { return sim_->StalledWrites() == 0; }));
    w.RestoreFactorySettings();
    EXPECT_TRUE(WaitFor([&] { return HexLog(*sim_).size() == 8; }));
    EXPECT_EQ(HexLog(*sim_).back(), kFactoryReset);
}

TEST_F(MainWindowTest, CancelledFactoryRestoreChangesNothing) {
    GetKeyAssignmentStore().records = {Assignment(0x41, "A", "")};
    SelectEffect(GetLightingSettings(), 3);
    CMainDlg& w = Start();
    sim_->ClearReports();
    const std::string ledBefore = ReadFile(File("ledeffect.xml"));

    for (auto answer : {QMessageBox::Cancel, QMessageBox::NoButton}) {
        answer_ = answer;
        w.RestoreFactorySettings();
    }
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_FALSE(w.IsRestoringFactory());
    EXPECT_TRUE(sim_->Reports().empty());
    EXPECT_EQ(GetKeyAssignmentStore().records.size(), 1u);
    EXPECT_EQ(GetSelectedEffect(GetLightingSettings()), 3);
    EXPECT_EQ(ReadFile(File("ledeffect.xml")), ledBefore);
    EXPECT_TRUE(Key(w, 0x41).checked);
}

// --- window commands, menus and tray -----------------------------------------

TEST_F(MainWindowTest, MenuCommands) {
    CMainDlg& w = Start();
    sim_->ClearReports();

    w.OnMenuCommand(2);  // no meaning
    QApplication::processEvents();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_FALSE(w.IsWindowDestroyed());

    w.OnMenuCommand(CMainDlg::kCmdFirmwareCheck);
    EXPECT_EQ(boxes_.size(), 1u);

    w.OnMenuCommand(CMainDlg::kCmdExit);
    EXPECT_FALSE(w.IsWindowDestroyed());  // posted: after the menu returned
    QApplication::processEvents();
    EXPECT_TRUE(w.IsWindowDestroyed());
    EXPECT_TRUE(sim_->Reports().empty());
}

TEST_F(MainWindowTest, MoreMenuOpensUnderItsButtonAndDeliversTheChosenItem) {
    CMainDlg& w = Start();
    QWidget* more = Widget("btn_more");
    ASSERT_NE(more, nullptr);

    menuChoice_ = CMainDlg::kCmdFirmwareCheck;
    Click("btn_more");
    EXPECT_EQ(menusShown_, 1);
    EXPECT_EQ(menuShownAt_, more->mapToGlobal(QPoint(0, more->height())));
    EXPECT_EQ(boxes_.size(), 1u);

    menuChoice_ = CMainDlg::kCmdExit;
    Click("btn_more");
    QApplication::processEvents();
    EXPECT_TRUE(w.IsWindowDestroyed());
}

TEST_F(MainWindowTest, MissingMenuResourcesShowNoMenu) {
    std::filesystem::remove(folder_ + "/uires/menu/more.xml");
    std::filesystem::remove(folder_ + "/uires/menu/tray.xml");
    CMainDlg& w = Start();
    Click("btn_more");
    EXPECT_EQ(menusShown_, 0);
    EXPECT_EQ(w.TrayMenu(), nullptr);
    ASSERT_NE(w.TrayIcon(), nullptr);
    EXPECT_EQ(w.TrayIcon()->contextMenu(), nullptr);
    EXPECT_FALSE(w.IsWindowDestroyed());
}

TEST_F(MainWindowTest, TrayMenuItemsAreMenuCommands) {
    CMainDlg& w = Start();
    QMenu* menu = w.TrayMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(w.TrayIcon()->contextMenu(), menu);
    QAction* exit = nullptr;
    for (QAction* a : menu->actions())
        if (const auto c = MenuResource::CommandOf(a); c && c->id == CMainDlg::kCmdExit) exit = a;
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), QStringLiteral("Exit"));
    exit->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w.IsWindowDestroyed());
}

TEST_F(MainWindowTest, HideToTrayAndToggleFromTheTray) {
    CMainDlg& w = Start();
    ASSERT_TRUE(w.isVisible());

    Click("btn_min");
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.IsWindowDestroyed());

    w.OnTrayLeftClick();
    EXPECT_TRUE(w.isVisible());
    w.OnTrayLeftClick();
    EXPECT_FALSE(w.isVisible());
    emit w.TrayIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(w.isVisible());

    Click("btn_close");
    EXPECT_TRUE(w.IsWindowDestroyed());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, TrayClickRestoresAMinimisedWindow) {
    CMainDlg& w = Start();
    for (bool maximised : {false, true}) {
        SCOPED_TRACE(maximised);
        if (maximised) w.showMaximized();
        w.showMinimized();
        ASSERT_TRUE(w.isMinimized());

        w.OnTrayLeftClick();
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.isMinimized());
        EXPECT_EQ(w.isMaximized(), maximised);
        // The next click hides it as usual, and the one after shows it again.
        w.OnTrayLeftClick();
        EXPECT_FALSE(w.isVisible());
        w.OnTrayLeftClick();
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.isMinimized());
    }
}

TEST_F(MainWindowTest, WithoutATrayTheMinimiseButtonMinimises) {
    trayAvailable_ = false;
    CMainDlg& w = Start();
    Click("btn_min");
    EXPECT_TRUE(w.isMinimized());
    EXPECT_FALSE(w.IsWindowDestroyed());
}

TEST_F(MainWindowTest, CloseEndsTheProgram) {
    CMainDlg& w = Start();
    QSignalSpy destroyed(&w, &CMainDlg::windowDestroyed);
    w.close();
    EXPECT_TRUE(w.IsWindowDestroyed());
    EXPECT_EQ(destroyed.count(), 1);
    w.DestroyWindow();  // a second time changes nothing
    EXPECT_EQ(destroyed.count(), 1);
}

TEST_F(MainWindowTest, MaximiseAndRestoreSwapTheirButtons) {
    CMainDlg& w = Start();
    EXPECT_FALSE(Widget("btn_restore")->isVisibleTo(&w));
    Click("btn_max");
    EXPECT_TRUE(w.isMaximized());
    EXPECT_TRUE(Widget("btn_restore")->isVisibleTo(&w));
    EXPECT_FALSE(Widget("btn_max")->isVisibleTo(&w));
    Click("btn_restore");
    EXPECT_FALSE(w.isMaximized());
    EXPECT_TRUE(Widget("btn_max")->isVisibleTo(&w));
}

// --- language -----------------------------------------------------------------

TEST_F(MainWindowTest, LanguageSwitchRetranslatesTheOpenWindow) {
    GetKeyAssignmentStore().records = {Assignment(0x41, "A", "Lighting")};
    CMainDlg& w = Start();
    QWidget* before = Widget("btn_restore_factory");

    EXPECT_TRUE(Widget<QAbstractButton>("jp")->isChecked());
    Click("zh_cn");
    EXPECT_EQ(Widget("btn_restore_factory"), before);  // not re-created
    EXPECT_TRUE(Widget<QAbstractButton>("zh_cn")->isChecked());
    EXPECT_FALSE(Widget<QAbstractButton>("jp")->isChecked());
    EXPECT_EQ(LabelText("btn_restore_factory"), QStringLiteral("恢复出厂设置"));
    EXPECT_EQ(LabelText("label_effect"), QStringLiteral("灯效"));
    EXPECT_EQ(LabelText("version"), QStringLiteral("固件: v1.0"));
    EXPECT_EQ(Key(w, 0x41).tip, InactiveTip(QStringLiteral("A : 灯光")));
    EXPECT_TRUE(translators_->IsChinese());

    Click("zh_cn");  // the language already shown
    EXPECT_EQ(LabelText("btn_restore_factory"), QStringLiteral("恢复出厂设置"));
    EXPECT_TRUE(Widget<QAbstractButton>("zh_cn")->isChecked());

    Click("jp");
    EXPECT_EQ(LabelText("btn_restore_factory"), QStringLiteral("Restore factory settings"));
    EXPECT_EQ(LabelText("label_effect"), QStringLiteral("Effect"));
    EXPECT_EQ(LabelText("version"), QStringLiteral("Firmware: v1.0"));
    EXPECT_EQ(Key(w, 0x41).tip, InactiveTip("A : Lighting"));
    EXPECT_FALSE(translators_->IsChinese());
}

TEST_F(MainWindowTest, MissingTranslatorKeepsTheLanguage) {
    CMainDlg& w = Start();
    std::filesystem::remove(folder_ + "/uires/lang/cn.ts");
    w.SwitchUiLanguage(true);
    EXPECT_FALSE(translators_->IsChinese());
    EXPECT_EQ(LabelText("btn_restore_factory"), QStringLiteral("Restore factory settings"));
}

}  // namespace
}  // namespace keylume::testing

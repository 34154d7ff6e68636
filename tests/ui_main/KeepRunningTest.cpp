// The main window kept running without the keyboard, and the lighting sent
// again after a resume from suspend.
#include <gmock/gmock.h>

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>

#include "keys/IHookDispatcher.h"
#include "keys/IHostServices.h"
#include "keys/IKeyEventSource.h"
#include "keys/KeyboardHook.h"
#include "tests/keys/KeysTestDoubles.h"
#include "tests/ui_main/MainWindowFixture.h"

namespace keylume::testing {
namespace {

using ::testing::ElementsAre;

constexpr char kVersionQuerySet[] = "set 07 F1 00 00 00 00 00 00";
constexpr char kVersionQueryGet[] = "get 07 F1 00 00 00 00 00 00";
constexpr char kEffect20Default[] = "set 07 FF FF 14 05 01 00 00";
constexpr char kSideMode0Default[] = "set 07 FF FF 20 00 00 40 00";

class KeepRunningTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        GetUserOptions() = UserOptions(File("options.xml"));
        GetUserOptions().Load();
        // Short enough for a test; the order of the steps is what counts.
        resumeTimings_ =
            ResumeTimings{std::chrono::milliseconds(20), std::chrono::milliseconds(400),
                          std::chrono::milliseconds(100)};
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        GetUserOptions() = UserOptions{};
    }

    void KeepRunning() { ASSERT_TRUE(options->SetKeepRunningWithoutKeyboard(true)); }

    QLabel* StateLabel() { return Widget<QLabel>("text_keyboard_state"); }
    bool ShowsDisconnected() {
        QLabel* label = StateLabel();
        return label && label->isVisible() &&
               label->text() == QStringLiteral("Keyboard not connected") && window_->TrayIcon() &&
               window_->TrayIcon()->toolTip().endsWith(QStringLiteral("\nKeyboard not connected"));
    }
    bool ShowsConnected() {
        QLabel* label = StateLabel();
        return label && !label->isVisible() && window_->TrayIcon() &&
               !window_->TrayIcon()->toolTip().contains(QStringLiteral("not connected"));
    }
    // Starts with the keyboard and waits for the start-up task's second send
    // of the effect (2 s), so that it does not mix with what a test checks.
    CMainDlg& StartAndSettle() {
        CMainDlg& w = Start();
        EXPECT_TRUE(
            WaitFor([&] { return HexLog(*sim_).size() >= 5; }, std::chrono::milliseconds(3500)));
        sim_->ClearReports();
        return w;
    }
    // Runs the event loop for a while and gives the reports received meanwhile.
    std::vector<std::string> ReportsAfter(std::chrono::milliseconds wait) {
        QTest::qWait(static_cast<int>(wait.count()));
        return HexLog(*sim_);
    }

    UserOptions* const options = &GetUserOptions();
};

// --- the option ----------------------------------------------------------------

TEST_F(KeepRunningTest, WithoutTheKeyboardTheWindowOpensAndItsArrivalGetsTheStoredLighting) {
    KeepRunning();
    sim_->Unplug();
    CMainDlg& w = Start();

    ASSERT_FALSE(w.IsWindowDestroyed());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.IsKeyboardOpen());
    EXPECT_TRUE(ShowsDisconnected());

    // The lighting controls work on the stored settings.
    auto* effects = Widget<QComboBox>("cbx_color_effect");
    ASSERT_NE(effects, nullptr);
    effects->setCurrentIndex(3);
    LightingSettings reread;
    ASSERT_TRUE(LoadLightingSettings(reread, File("ledeffect.xml")));
    EXPECT_EQ(GetSelectedEffect(reread), 3);

    sim_->PlugIn();
    ASSERT_TRUE(WaitFor([&] { return w.IsKeyboardOpen(); }));
    EXPECT_EQ(LabelText("version"), QStringLiteral("Firmware: v1.0"));
    EXPECT_TRUE(ShowsConnected());
    EXPECT_THAT(HexLog(*sim_), ElementsAre(kVersionQuerySet, kVersionQueryGet,
                                           "set 07 FF FF 03 05 01 00 00", kSideMode0Default));
}

TEST_F(KeepRunningTest, UnplugKeepsTheWindowAndTrayAndPlugInBindsAgain) {
    KeepRunning();
    CMainDlg& w = StartAndSettle();
    ASSERT_TRUE(w.IsKeyboardOpen());
    EXPECT_TRUE(ShowsConnected());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        sim_->Unplug();
        ASSERT_TRUE(WaitFor([&] { return !w.IsKeyboardOpen(); }));
        QTest::qWait(20);
        EXPECT_FALSE(w.IsWindowDestroyed());
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.TrayIcon()->isVisible());
        EXPECT_TRUE(ShowsDisconnected());

        sim_->ClearReports();
        sim_->PlugIn();
        ASSERT_TRUE(WaitFor([&] { return w.IsKeyboardOpen(); }));
        EXPECT_TRUE(ShowsConnected());
        EXPECT_THAT(HexLog(*sim_), ElementsAre(kVersionQuerySet, kVersionQueryGet, kEffect20Default,
                                               kSideMode0Default));
    }
}

TEST_F(KeepRunningTest, MoreMenuTurnsTheOptionOnAndOffAndStoresIt) {
    std::vector<bool> shownChecked;
    SetMenuHook([&](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* a : menu.actions()) {
            const auto command = MenuResource::CommandOf(a);
            if (command && command->id == CMainDlg::kCmdKeepRunning) {
                shownChecked.push_back(a->isChecked());
                return a;
            }
        }
        return nullptr;
    });
    CMainDlg& w = Start();
    Click("btn_more");
    EXPECT_TRUE(options->KeepRunningWithoutKeyboard());
    UserOptionValues stored;
    ASSERT_TRUE(LoadUserOptions(stored, File("options.xml")));
    EXPECT_TRUE(stored.keepRunningWithoutKeyboard);

    // Now an unplug keeps the program.
    sim_->Unplug();
    ASSERT_TRUE(WaitFor([&] { return !w.IsKeyboardOpen(); }));
    QTest::qWait(20);
    EXPECT_FALSE(w.IsWindowDestroyed());

    Click("btn_more");
    EXPECT_FALSE(options->KeepRunningWithoutKeyboard());
    ASSERT_TRUE(LoadUserOptions(stored, File("options.xml")));
    EXPECT_FALSE(stored.keepRunningWithoutKeyboard);
    EXPECT_EQ(shownChecked, (std::vector<bool>{false, true}));
}

using NoKeyEvents = test::FakeKeyEventSource;  // starts and reads nothing
using RunAtOnce = test::InlineDispatcher;
class StrokeCounter : public IHostServices {
  public:
    void SendKeyStroke(uint8_t, uint32_t, uint32_t, uint32_t) override { ++strokes; }
    void OpenPath(const char*, const char*) override {}
    void LockWorkStation() override {}
    void Sleep(uint32_t) override {}
    int strokes = 0;
};

TEST_F(KeepRunningTest, KeyFunctionsPauseWhileTheKeyboardIsAwayAndResumeOnItsArrival) {
    NoKeyEvents source;
    RunAtOnce dispatcher;
    ASSERT_TRUE(InstallKeyboardHook(source, dispatcher));
    KeepRunning();
    KeyAssignment a;
    a.code = 0x41;
    a.type = static_cast<int32_t>(KeyAssignmentType::SingleKey);
    a.actions = {KeyAction{0x42, 0, 0, "B"}};
    GetKeyAssignmentStore().records = {a};
    StrokeCounter services;
    // The window leaves the hook's listeners, and goes, before its services do.
    struct Cleanup {
        std::unique_ptr<CMainDlg>& window;
        ~Cleanup() {
            window.reset();
            UninstallKeyboardHook();
        }
    } cleanup{window_};
    window_ = std::make_unique<CMainDlg>(MainDlgSetup{sim_.get(), &services, {}});
    window_->OnInitDialog();
    const auto pressA = [] {
        KBDLLHOOKSTRUCT e;
        e.vkCode = 0x41;
        return KeyboardHookProc(HC_ACTION, WM_KEYDOWN, HookLParam(&e));
    };

    EXPECT_EQ(pressA(), 1);  // swallowed, B sent instead
    sim_->Unplug();
    ASSERT_TRUE(WaitFor([&] { return !window_->IsKeyboardOpen(); }));
    EXPECT_EQ(pressA(), 0);  // the key keeps its own function meanwhile
    sim_->PlugIn();
    ASSERT_TRUE(WaitFor([&] { return window_->IsKeyboardOpen(); }));
    EXPECT_EQ(pressA(), 1);
    EXPECT_EQ(services.strokes, 2);
}

// --- resume from suspend -------------------------------------------------------

TEST_F(KeepRunningTest, AfterResumeTheLightingIsSentOnceTheKeyboardAnswersAndOnceMoreLater) {
    CMainDlg& w = StartAndSettle();
    w.OnPrepareForSleep(true);
    EXPECT_TRUE(ReportsAfter(std::chrono::milliseconds(30)).empty());

    // The keyboard does not answer at first: the query is repeated.
    sim_->SetFeatureReportsFail(true);
    w.OnPrepareForSleep(false);
    QTest::qWait(60);
    EXPECT_TRUE(HexLog(*sim_).empty());
    sim_->SetFeatureReportsFail(false);

    ASSERT_TRUE(WaitFor([&] { return HexLog(*sim_).size() >= 5; }));
    EXPECT_THAT(ReportsAfter(std::chrono::milliseconds(150)),
                ElementsAre(kVersionQuerySet, kVersionQueryGet, kEffect20Default, kSideMode0Default,
                            kEffect20Default));
    EXPECT_FALSE(w.IsWindowDestroyed());
}

// The keyboard lost power and was enumerated anew: the arrival path sends the
// lighting, and nothing else does, whether the arrival comes before or after
// the resume is reported. The program does not end, even with the option off.
TEST_F(KeepRunningTest, KeyboardEnumeratedAnewDuringTheSuspendIsSentTheLightingOnce) {
    for (const bool arrivalFirst : {false, true}) {
        SCOPED_TRACE(arrivalFirst ? "arrival before the resume signal" : "resume signal first");
        CMainDlg& w = StartAndSettle();
        w.OnPrepareForSleep(true);
        sim_->Unplug();
        ASSERT_TRUE(WaitFor([&] { return !w.IsKeyboardOpen(); }));
        EXPECT_FALSE(w.IsWindowDestroyed());
        sim_->ClearReports();
        if (!arrivalFirst) w.OnPrepareForSleep(false);
        sim_->PlugIn();
        ASSERT_TRUE(WaitFor([&] { return w.IsKeyboardOpen(); }));
        if (arrivalFirst) w.OnPrepareForSleep(false);
        // Past the retries, the second send and the settle time.
        EXPECT_THAT(
            ReportsAfter(std::chrono::milliseconds(500)),
            ElementsAre(kVersionQuerySet, kVersionQueryGet, kEffect20Default, kSideMode0Default));
        EXPECT_FALSE(w.IsWindowDestroyed());

        // Afterwards an unplug ends the program again, as the option is off.
        sim_->Unplug();
        EXPECT_TRUE(WaitFor([&] { return w.IsWindowDestroyed(); }));
        window_.reset();
        sim_->PlugIn();
    }
}

TEST_F(KeepRunningTest, KeyboardNotBackAfterTheSuspendEndsTheProgramUnlessKeptRunning) {
    for (const bool keepRunning : {false, true}) {
        SCOPED_TRACE(keepRunning ? "kept running" : "option off");
        ASSERT_TRUE(options->SetKeepRunningWithoutKeyboard(keepRunning));
        CMainDlg& w = Start();
        w.OnPrepareForSleep(true);
        sim_->Unplug();
        ASSERT_TRUE(WaitFor([&] { return !w.IsKeyboardOpen(); }));
        w.OnPrepareForSleep(false);
        QTest::qWait(100);
        EXPECT_FALSE(w.IsWindowDestroyed());  // still within the settle time
        EXPECT_EQ(WaitFor([&] { return w.IsWindowDestroyed(); }, std::chrono::milliseconds(800)),
                  !keepRunning);
        window_.reset();
        sim_->PlugIn();
    }
}

}  // namespace
}  // namespace keylume::testing

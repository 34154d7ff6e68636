// Recording in the key assignment dialog through the real hook, as a user
// does it: the main window with the hook over a uinput test keyboard, the
// dialog opened from the keyboard picture, keys typed on the test keyboard,
// then the assigned key pressed and what the virtual keyboard sends read
// back. Needs /dev/uinput (run in the VM); skips elsewhere.
#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QObject>
#include <QTest>
#include <fstream>

#include "app/QtHookDispatcher.h"
#include "keys/KeyboardHook.h"
#include "keys/LinuxKeyboardHook.h"
#include "keys/LinuxVirtualKeyboard.h"
#include "settings/KeyAssignment.h"
#include "tests/support/InputDeviceNodes.h"
#include "tests/support/UinputTestKeyboard.h"
#include "tests/ui_main/MainWindowFixture.h"
#include "ui/macro/MacroRecordDlg.h"
#include "ui/macro/RecordingClock.h"
#include "ui/main/KeyAssignmentPage.h"
#include "ui/widgets/ICoordButtonClickListener.h"

namespace keylume::testing {
namespace {

using namespace std::chrono_literals;

constexpr int32_t kRightCtrl = 0x1A3;  // a key of the test picture
constexpr int32_t kKeyA = 0x41;

struct KeyOut {
    uint16_t code;
    int32_t value;
    int64_t timeUs;
};

// The first listener of the hook: notes, on the recording's clock, when each
// event reached the UI thread, where the dialog measures its delays. Consumes
// nothing.
class ArrivalClock : public IKeyboardHookListener {
  public:
    bool OnKeyboardHookEvent(int*, WPARAM*, LPARAM*) override {
        arrivals.push_back(MillisecondsSinceProgramStart());
        return false;
    }
    std::vector<int32_t> arrivals;
};

class RecordingVmTest : public MainWindowTest {
  protected:
    void SetUp() override {
        if (::access("/dev/uinput", R_OK | W_OK) != 0)
            GTEST_SKIP() << "/dev/uinput is not available: run in the VM (shared/vm/run-in-vm)";
        MainWindowTest::SetUp();
        keyboard_ = std::make_unique<UinputTestKeyboard>("Keylume recording test keyboard");
        ASSERT_TRUE(keyboard_->ok());
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(keyboard_->DevNode()); }, 5s));
        // A UI thread slowed by a sanitizer in the emulated VM answers late;
        // no key may pass on the time-out here, as what is recorded is tested.
        ASSERT_TRUE(InstallLinuxKeyboardHook(dispatcher_, 10s));
        ASSERT_TRUE(AddKeyboardHookListener(&arrival_));
        std::string node;
        ASSERT_TRUE(
            WaitFor([&] { return !(node = EventNodeNamed(kVirtualKeyboardName)).empty(); }, 5s));
        desktop_ = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(desktop_, 0);
        int clock = CLOCK_MONOTONIC;
        ioctl(desktop_, EVIOCSCLOCKID, &clock);
        hostServices_ = &GetLinuxHostServices();
    }
    void TearDown() override {
        window_.reset();
        // The hook keeps its listeners across an uninstall.
        RemoveKeyboardHookListener(&arrival_);
        if (IsKeyboardHookInstalled()) UninstallKeyboardHook();
        if (desktop_ >= 0) ::close(desktop_);
        keyboard_.reset();
        MainWindowTest::TearDown();
    }

    // Types on the test keyboard; the event loop runs meanwhile, as the
    // hook's events reach this (the UI) thread through it.
    void Type(uint16_t code, int value, std::chrono::milliseconds after = 60ms) {
        keyboard_->Key(code, value);
        QTest::qWait(static_cast<int>(after.count()));
    }

    // The key events the virtual keyboard sent until it was quiet for
    // `quiet`. This thread is the UI thread: it keeps its event loop running
    // while it waits, or the hook's verdicts would time out.
    std::vector<KeyOut> Sent(std::chrono::milliseconds quiet = 600ms) {
        std::vector<KeyOut> keys;
        auto last = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - last < quiet) {
            QTest::qWait(10);
            input_event ev;
            while (::read(desktop_, &ev, sizeof ev) == sizeof ev) {
                if (ev.type != EV_KEY) continue;
                keys.push_back({ev.code, ev.value,
                                int64_t(ev.input_event_sec) * 1000000 + ev.input_event_usec});
                last = std::chrono::steady_clock::now();
            }
        }
        return keys;
    }

    // Opens the dialog from the picture's key `id`; `inDialog` plays the user.
    void AssignThroughTheDialog(int32_t id, const QString& name,
                                const std::function<void(MacroRecordDlg&)>& inDialog) {
        KeyAssignmentPage* page = window_->KeyPage();
        ASSERT_NE(page, nullptr);
        page->SetDialogRunner([&](MacroRecordDlg& d) {
            d.OnInitDialog();
            inDialog(d);
            qobject_cast<QAbstractButton*>(d.FindChildWidget(QStringLiteral("btnOK")))->click();
            return d.result();
        });
        page->OnCoordButtonClick(id, name, kCoordButtonRelease, 0, 5, 5);
    }

    QObject uiContext_;
    QtHookDispatcher dispatcher_{&uiContext_};
    std::unique_ptr<UinputTestKeyboard> keyboard_;
    int desktop_ = -1;
    ArrivalClock arrival_;
};

// Runs the event loop until it idles (painting in the emulated VM is slow):
// recorded delays are measured when the events reach this thread.
void Settle() {
    for (int quiet = 0; quiet < 3;) {
        const auto start = std::chrono::steady_clock::now();
        QTest::qWait(50);
        quiet = std::chrono::steady_clock::now() - start < 70ms ? quiet + 1 : 0;
    }
}

void ClickIn(MacroRecordDlg& d, const char* name) {
    auto* button = qobject_cast<QAbstractButton*>(d.FindChildWidget(QString::fromLatin1(name)));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// Each delay mode: the recorded actions and their delays, then the key plays
// what was recorded.
TEST_F(RecordingVmTest, RecordedMacroInEachDelayModePlaysOnItsKey) {
    struct Case {
        DelayMode mode;
        int32_t fixedDelay;  // of the recorded actions but the last, unless measured
    };
    const Case cases[] = {{DelayMode::RealDelay, 0},
                          {DelayMode::FixedDelay, 40},
                          {DelayMode::NoDelay, 0}};
    CMainDlg& w = Start();
    ASSERT_TRUE(w.IsKeyboardOpen());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        MacroLibrary& library = GetMacroLibrary();
        library.type = static_cast<int32_t>(KeyAssignmentType::Macro);
        library.mode = static_cast<int32_t>(c.mode);
        library.delay = c.fixedDelay;
        library.repeat = 1;
        AssignThroughTheDialog(kRightCtrl, QStringLiteral("RCtrl"), [&](MacroRecordDlg& d) {
            ClickIn(d, "groupAdd");
            auto* groups = qobject_cast<QAbstractItemView*>(d.FindChildWidget("macro_group"));
            const QModelIndex row = groups->model()->index(groups->model()->rowCount() - 1, 0);
            groups->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
            emit groups->clicked(row);
            // The dialog's clock reads when the event reached the UI thread,
            // as noted by the first listener: an emulated VM may pause for
            // tens of milliseconds between that listener and the dialog.
            d.SetRecordingClock([this] {
                return arrival_.arrivals.empty() ? MillisecondsSinceProgramStart()
                                                 : arrival_.arrivals.back();
            });
            ClickIn(d, "chk_macro_record");
            Settle();
            arrival_.arrivals.clear();
            Type(KEY_A, 1, 200ms);
            Type(KEY_A, 0, 200ms);
            Type(KEY_B, 1, 200ms);
            Type(KEY_B, 0, 200ms);
            // Switched off before the last event reached it, the dialog
            // would pass that event on.
            ASSERT_TRUE(WaitFor([&] { return arrival_.arrivals.size() == 4; }, 10s));
            ClickIn(d, "chk_macro_record");
        });
        EXPECT_TRUE(Sent(200ms).empty()) << "keys typed while recording reached the desktop";
        const KeyAssignment* a = FindKeyAssignment(GetKeyAssignmentStore(), kRightCtrl);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->actions.size(), 4u);
        const int32_t codes[] = {'A', 'A', 'B', 'B'}, states[] = {0, 1, 0, 1};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(a->actions[i].code, codes[i]);
            EXPECT_EQ(a->actions[i].state, states[i]);
            if (i == 3) continue;
            if (c.mode == DelayMode::RealDelay) {
                ASSERT_EQ(arrival_.arrivals.size(), 4u);
                const int32_t between = arrival_.arrivals[i + 1] - arrival_.arrivals[i];
                EXPECT_GT(a->actions[i].delay, 0) << i;
                EXPECT_EQ(a->actions[i].delay, between) << i;
            } else {
                EXPECT_EQ(a->actions[i].delay, c.fixedDelay) << i;
            }
        }

        Type(KEY_RIGHTCTRL, 1, 0ms);
        Type(KEY_RIGHTCTRL, 0, 0ms);
        const std::vector<KeyOut> out = Sent(1500ms);
        std::string seen;
        for (const KeyOut& k : out)
            seen += std::to_string(k.code) + (k.value ? " down " : " up ") +
                    std::to_string(k.timeUs / 1000 % 100000) + " ms; ";
        ASSERT_EQ(out.size(), 4u) << seen;
        const uint16_t keys[] = {KEY_A, KEY_A, KEY_B, KEY_B};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(out[i].code, keys[i]);
            EXPECT_EQ(out[i].value, states[i] == 0 ? 1 : 0);
            if (i > 0) {
                EXPECT_GE(out[i].timeUs - out[i - 1].timeUs, 1000 * a->actions[i - 1].delay) << i;
            }
        }
    }
}

// The single-key tab takes the next key typed; the assigned key then sends it.
TEST_F(RecordingVmTest, SingleKeyCaptureThroughTheHook) {
    CMainDlg& w = Start();
    ASSERT_TRUE(w.IsKeyboardOpen());
    GetMacroLibrary().type = static_cast<int32_t>(KeyAssignmentType::SingleKey);
    AssignThroughTheDialog(kKeyA, QStringLiteral("A"), [&](MacroRecordDlg&) {
        Settle();
        arrival_.arrivals.clear();
        Type(KEY_B, 1);  // a key of the picture: the dialog stores only those
        Type(KEY_B, 0);
        ASSERT_TRUE(WaitFor([&] { return arrival_.arrivals.size() == 2; }, 10s));
    });
    EXPECT_TRUE(Sent(200ms).empty()) << "the captured key reached the desktop";
    const KeyAssignment* a = FindKeyAssignment(GetKeyAssignmentStore(), kKeyA);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type, static_cast<int32_t>(KeyAssignmentType::SingleKey));
    ASSERT_FALSE(a->actions.empty());
    EXPECT_EQ(a->actions.front().code, 'B');

    Type(KEY_A, 1, 0ms);
    Type(KEY_A, 0, 0ms);
    const std::vector<KeyOut> out = Sent();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].code, KEY_B);
    EXPECT_EQ(out[0].value, 1);
    EXPECT_EQ(out[1].code, KEY_B);
    EXPECT_EQ(out[1].value, 0);
}

}  // namespace
}  // namespace keylume::testing

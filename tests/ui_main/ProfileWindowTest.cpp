// The header's profile box, the tray's profile choice and the factory
// restore, on the real main window with the simulated keyboard.
#include <gmock/gmock.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "keys/IHookDispatcher.h"
#include "keys/IHostServices.h"
#include "keys/IKeyEventSource.h"
#include "keys/KeyboardHook.h"
#include "settings/ProfileStore.h"
#include "tests/keys/KeysTestDoubles.h"
#include "tests/ui_main/MainWindowFixture.h"
#include "ui/main/ProfileBox.h"
#include "ui/main/ProfileSwitcher.h"
#include "ui/main/ProfileTexts.h"

namespace keylume::testing {
namespace {

namespace fs = std::filesystem;

constexpr char kEffect5[] = "set 07 FF FF 05 05 01 00 00";
constexpr char kEffect9[] = "set 07 FF FF 09 05 01 00 00";
constexpr char kSideMode3Level5[] = "set 07 FF FF 20 00 00 53 00";

// Key A gives B; in "Games", key B gives C.
constexpr char kWorkRecords[] =
    R"(<record code="65" type="1" repeat="1" name="A" group=""><item code="66" state="0" delay="0" name="B"/></record>)";
constexpr char kGamesRecords[] =
    R"(<record code="66" type="1" repeat="1" name="B" group="Lighting"><item code="67" state="0" delay="0" name="C"/></record>)";

using NoKeyEvents = test::FakeKeyEventSource;  // starts and reads nothing
using RunAtOnce = test::InlineDispatcher;

// Records strokes (the worker plays macros on its thread); a macro's delay
// waits while the gate is closed.
class StrokeRecorder : public IHostServices {
  public:
    void SendKeyStroke(uint8_t vk, uint32_t, uint32_t, uint32_t) override {
        std::lock_guard lock(mutex_);
        strokes_.push_back(vk);
    }
    void OpenPath(const char*, const char*) override {}
    void LockWorkStation() override {}
    void Sleep(uint32_t) override {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    std::vector<int> Strokes() {
        std::lock_guard lock(mutex_);
        return strokes_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        strokes_.clear();
    }
    void SetGateOpen(bool open) {
        {
            std::lock_guard lock(mutex_);
            open_ = open;
        }
        opened_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = true;
    std::vector<int> strokes_;
};

class ProfileWindowTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(InstallKeyboardHook(source_, dispatcher_));
    }
    void TearDown() override {
        services_.SetGateOpen(true);  // the worker must not wait at the end
        ProfileBox::SetNameAsker({});
        MainWindowTest::TearDown();
        UninstallKeyboardHook();
        GetProfileStore() = ProfileStore{};
    }

    std::string ProfileFile(int id, const std::string& name) const {
        return File("profiles/" + std::to_string(id) + "/" + name);
    }

    // "Work" (effect 5, key A) and "Games" (effect 9, side mode 3, key B) on
    // disk, loaded as start-up loads them, then the window.
    CMainDlg& StartWithTwoProfiles(const char* gamesRecords = kGamesRecords) {
        WriteFile(File("ledeffect.xml"), R"(<effect sel="5"/>)");
        WriteFile(File("record.xml"), kWorkRecords);
        WriteFile(ProfileFile(2, "ledeffect.xml"), R"(<effect sel="9"/>)");
        WriteFile(ProfileFile(2, "sidemodel.xml"),
                  R"(<effect sel="3"><item/><item/><item/><item brightness="5"/></effect>)");
        WriteFile(ProfileFile(2, "record.xml"), gamesRecords);
        WriteFile(File("profiles.xml"), R"(<profiles active="1"><profile id="1" name="Work"/>)"
                                        R"(<profile id="2" name="Games"/></profiles>)");
        return StartWithLoadedProfiles();
    }

    CMainDlg& StartWithLoadedProfiles() {
        ProfileStore& store = GetProfileStore();
        LoadProfiles(store, SettingsPaths::InFolder(folder_));
        const SettingsPaths paths = ActiveProfilePaths(store);
        LoadLightingSettings(GetLightingSettings(), paths.ledEffectXml);
        LoadSideLightSettings(GetSideLightSettings(), paths.sideModelXml);
        LoadKeyAssignments(GetKeyAssignmentStore(), paths.recordXml);
        window_ = std::make_unique<CMainDlg>(MainDlgSetup{sim_.get(), &services_, {}});
        window_->OnInitDialog();
        return *window_;
    }

    QStringList BoxItems() {
        QStringList items;
        auto* box = Widget<QComboBox>("cbx_in_lv");
        for (int i = 0; box && i < box->count(); ++i) items << box->itemText(i);
        return items;
    }

    // The profile items at the top of the tray menu, the checked one marked.
    QStringList TrayProfiles(CMainDlg& w) {
        QStringList items;
        if (!w.TrayMenu()) return items;
        for (QAction* a : w.TrayMenu()->actions()) {
            if (a->isSeparator()) break;
            items << (a->isChecked() ? "*" : "") + a->text();
        }
        return items;
    }

    std::vector<std::string> LogSince(size_t from) {
        const auto log = HexLog(*sim_);
        return std::vector<std::string>(log.begin() + static_cast<long>(std::min(from, log.size())),
                                        log.end());
    }

    static LRESULT Press(uint32_t vk, WPARAM message = WM_KEYDOWN) {
        KBDLLHOOKSTRUCT e;
        e.vkCode = vk;
        return KeyboardHookProc(HC_ACTION, message, HookLParam(&e));
    }

    CoordButton Key(CMainDlg& w, int32_t id) {
        CoordButton b;
        EXPECT_TRUE(w.KeyboardPicture()->GetButton(id, &b)) << id;
        return b;
    }

    NoKeyEvents source_;
    RunAtOnce dispatcher_;
    StrokeRecorder services_;
};

TEST_F(ProfileWindowTest, SwitchingSendsTheLightingMovesTheMarksAndChangesTheKeys) {
    CMainDlg& w = StartWithTwoProfiles();
    ASSERT_FALSE(w.IsWindowDestroyed());
    EXPECT_EQ(BoxItems(), (QStringList{"Work", "Games"}));
    EXPECT_EQ(Widget<QComboBox>("cbx_in_lv")->currentIndex(), 0);
    EXPECT_EQ(TrayProfiles(w), (QStringList{"*Work", "Games"}));
    EXPECT_TRUE(Key(w, 0x41).checked);
    EXPECT_EQ(Press(0x41), 1);

    const size_t before = HexLog(*sim_).size();
    Widget<QComboBox>("cbx_in_lv")->setCurrentIndex(1);

    // The effect, then the side light of "Games" (the worker's delayed
    // re-send of the selected effect may come between them).
    const auto sent = LogSince(before);
    const auto effect = std::find(sent.begin(), sent.end(), kEffect9);
    ASSERT_NE(effect, sent.end());
    EXPECT_NE(std::find(effect, sent.end(), kSideMode3Level5), sent.end());
    EXPECT_EQ(std::find(sent.begin(), sent.end(), kEffect5), sent.end());

    // The picture shows the assignments of "Games" only.
    EXPECT_FALSE(Key(w, 0x41).checked);
    EXPECT_EQ(Key(w, 0x41).tip, QString());
    EXPECT_TRUE(Key(w, 0x42).checked);
    EXPECT_EQ(Key(w, 0x42).tip, QStringLiteral("B : Lighting"));

    // The next key events use them.
    services_.Clear();
    EXPECT_EQ(Press(0x41), 0);
    EXPECT_EQ(Press(0x42), 1);
    EXPECT_EQ(services_.Strokes(), std::vector<int>{0x43});

    // Changes now go to the files of "Games"; a later start begins there.
    EXPECT_EQ(GetLightingSettings().filePath, ProfileFile(2, "ledeffect.xml"));
    EXPECT_EQ(GetKeyAssignmentStore().filePath, ProfileFile(2, "record.xml"));
    EXPECT_NE(ReadFile(File("profiles.xml")).find("active=\"2\""), std::string::npos);
    EXPECT_NE(ReadFile(File("ledeffect.xml")).find("sel=\"5\""), std::string::npos);

    // The tray menu follows, and switches back.
    ASSERT_TRUE(WaitFor([&] { return TrayProfiles(w) == QStringList{"Work", "*Games"}; }));
    w.TrayMenu()->actions().first()->trigger();
    ASSERT_TRUE(WaitFor([&] { return w.Profiles().ActiveIndex() == 0; }));
    EXPECT_EQ(Widget<QComboBox>("cbx_in_lv")->currentIndex(), 0);
    EXPECT_TRUE(Key(w, 0x41).checked);
    EXPECT_FALSE(Key(w, 0x42).checked);
}

TEST_F(ProfileWindowTest, AMacroPlayingWhenTheProfileChangesPlaysToItsEnd) {
    // In "Work", releasing X presses and releases A; "Games" does not know X.
    CMainDlg& w = StartWithTwoProfiles();
    KeyAssignment macro;
    macro.code = 0x58;
    macro.type = static_cast<int32_t>(KeyAssignmentType::Macro);
    macro.repeat = 1;
    macro.actions = {KeyAction{0x41, 0, 10, "A"}, KeyAction{0x41, 1, 0, "A"}};
    UpsertKeyAssignment(GetKeyAssignmentStore(), macro);
    services_.SetGateOpen(false);
    EXPECT_EQ(Press(0x58), 1);
    EXPECT_EQ(Press(0x58, WM_KEYUP), 1);
    // The press went out; the macro waits in its delay. (The worker plays
    // queued actions between its start-up tasks, which are 2 s apart.)
    ASSERT_TRUE(
        WaitFor([&] { return services_.Strokes().size() == 1; }, std::chrono::milliseconds(8000)));

    ASSERT_TRUE(w.Profiles().Switch(1));
    EXPECT_EQ(Press(0x58), 0);  // X is an ordinary key now
    services_.SetGateOpen(true);
    EXPECT_TRUE(
        WaitFor([&] { return services_.Strokes().size() == 2; }, std::chrono::milliseconds(8000)));
    EXPECT_EQ(services_.Strokes(), (std::vector<int>{0x41, 0x41}));  // A is not left held
}

TEST_F(ProfileWindowTest, AProfileWithADamagedRecordFileHasNoAssignments) {
    CMainDlg& w = StartWithTwoProfiles("<record code=");
    ASSERT_TRUE(w.Profiles().Switch(1));
    EXPECT_TRUE(GetKeyAssignmentStore().records.empty());
    EXPECT_FALSE(Key(w, 0x41).checked);
    EXPECT_EQ(Press(0x41), 0);
    // The profile it came from is untouched.
    EXPECT_EQ(ReadFile(File("record.xml")), kWorkRecords);
}

TEST_F(ProfileWindowTest, NewRenameAndDeleteFromTheBoxMenu) {
    CMainDlg& w = StartWithLoadedProfiles();
    auto* combo = Widget<QComboBox>("cbx_in_lv");
    ASSERT_NE(combo, nullptr);
    auto* box = combo->findChild<ProfileBox*>();
    ASSERT_NE(box, nullptr);
    QString answer;
    QStringList suggested;
    ProfileBox::SetNameAsker([&](const QString&, const QString& suggestion) {
        suggested << suggestion;
        return answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
    });
    const auto choose = [&](int item) {
        const auto menu = box->BuildContextMenu();
        QAction* action = menu->actions().at(item);
        if (action->isEnabled()) action->trigger();
        return action->isEnabled();
    };
    EXPECT_EQ(BoxItems(), QStringList{"Profile 1"});
    EXPECT_FALSE(choose(2));  // the last profile cannot be deleted

    answer = "Games";
    choose(0);  // new: a copy of the active profile, made active
    EXPECT_EQ(suggested.last(), QStringLiteral("Profile 2"));
    EXPECT_EQ(BoxItems(), (QStringList{"Profile 1", "Games"}));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(ReadFile(ProfileFile(2, "ledeffect.xml")), ReadFile(File("ledeffect.xml")));

    answer = "42";  // refused, with a message; nothing changes
    choose(1);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_.back().text.toStdString(), profile_text::kNameRefused);
    answer = "Play";
    choose(1);
    EXPECT_EQ(suggested.last(), QStringLiteral("Games"));  // the name it has
    EXPECT_EQ(BoxItems(), (QStringList{"Profile 1", "Play"}));

    answer_ = QMessageBox::Cancel;  // delete asks first
    choose(2);
    EXPECT_EQ(BoxItems().size(), 2);
    answer_ = QMessageBox::Ok;
    choose(2);
    EXPECT_EQ(BoxItems(), QStringList{"Profile 1"});
    EXPECT_EQ(w.Profiles().ActiveIndex(), 0);
    EXPECT_FALSE(fs::exists(File("profiles/2")));
    EXPECT_EQ(GetLightingSettings().filePath, File("ledeffect.xml"));
}

TEST_F(ProfileWindowTest, FactoryRestoreLeavesOneDefaultProfile) {
    CMainDlg& w = StartWithTwoProfiles();
    ASSERT_TRUE(w.Profiles().Switch(1));
    answer_ = QMessageBox::Ok;
    w.RestoreFactorySettings();
    EXPECT_EQ(BoxItems(), QStringList{"Profile 1"});
    EXPECT_FALSE(fs::exists(File("profiles/2")));
    EXPECT_EQ(GetLightingSettings().filePath, File("ledeffect.xml"));
    EXPECT_EQ(GetKeyAssignmentStore().filePath, File("record.xml"));
    EXPECT_TRUE(GetKeyAssignmentStore().records.empty());
    EXPECT_NE(ReadFile(File("ledeffect.xml")).find("sel=\"20\""), std::string::npos);
}

}  // namespace
}  // namespace keylume::testing

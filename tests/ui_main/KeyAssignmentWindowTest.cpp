// The main window's key assignment as a user meets it: the dialog opened from
// the keyboard picture shows what a key does, the picture marks exactly the
// stored assignments, the window says when the key functions are off, and the
// overview lists every assigned key.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "keys/IHookDispatcher.h"
#include "keys/IKeyEventSource.h"
#include "keys/KeyFunctionsStatus.h"
#include "keys/KeyboardHook.h"
#include "tests/keys/KeysTestDoubles.h"
#include "tests/ui_main/MainWindowFixture.h"
#include "ui/macro/KeyAssignmentTexts.h"
#include "ui/macro/MacroRecordDlg.h"
#include "ui/main/AssignmentOverview.h"
#include "ui/main/KeyAssignmentPage.h"

namespace keylume::testing {
namespace {

constexpr int32_t kKeyA = 0x41;
constexpr int32_t kKeyRCtrl = 0x1A3;
const QPoint kOnA(25, 25);

using NoKeyEvents = test::FakeKeyEventSource;  // starts and reads nothing
using RunAtOnce = test::InlineDispatcher;

class KeyAssignmentWindow : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        AppConfig& config = GetAppConfig();
        config.functionKeys = {{"Play", 0xB3, "", ""}, {"Calculator", 10001, "calc", ""}};
        config.keyCombos = {{"Copy", {{17, 0}, {67, 10}}}};
        MacroLibrary& macros = GetMacroLibrary();
        macros.groups = {MacroGroup{"Paste", {{0x56, 0, 0, "V"}}},
                         MacroGroup{"Greet", {{0x48, 0, 5, "H"}, {0x48, 1, 0, "H"}}}};
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        if (hookInstalled_) UninstallKeyboardHook();
    }

    // The dialog the picture opens runs `user` (after opening) instead of a person.
    void OnDialog(std::function<int(MacroRecordDlg&)> user) {
        window_->KeyPage()->SetDialogRunner([user](MacroRecordDlg& d) {
            d.OnInitDialog();
            return user(d);
        });
    }
    static void ClickIn(MacroRecordDlg& d, const char* name) {
        auto* button = qobject_cast<QAbstractButton*>(d.FindChildWidget(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    CoordButton Key(int32_t id) {
        CoordButton b;
        EXPECT_TRUE(window_->KeyboardPicture()->GetButton(id, &b)) << id;
        return b;
    }
    void InstallHook() {
        hookInstalled_ = InstallKeyboardHook(source_, dispatcher_);
        ASSERT_TRUE(hookInstalled_);
    }

    NoKeyEvents source_;
    RunAtOnce dispatcher_;
    bool hookInstalled_ = false;
};

// Each of the four kinds: the click on the key opens the dialog on its tab
// and entry; OK without a change leaves record.xml as it was.
TEST_F(KeyAssignmentWindow, AssignedKeysOpenOnTheirAssignmentAndOkChangesNothing) {
    CMainDlg& w = Start();
    MacroLibrary& macros = GetMacroLibrary();
    struct Case {
        const char* what;
        int32_t type;
        const char* shown;  // what the tab shows of the assignment
    };
    const Case cases[] = {{"macro", 0, "Greet"},
                          {"single key", 1, "B"},
                          {"function", 2, "Calculator"},
                          {"combination", 3, "Copy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The assignment as an earlier confirm stored it.
        macros.type = c.type;
        macros.group = 1;
        macros.repeat = 3;
        macros.skcode = 0x42;
        macros.media = 1;
        macros.function = 0;
        auto stored = KeyAssignmentPage::BuildKeyAssignment(kKeyA, "A", macros, GetAppConfig(),
                                                            w.KeyboardPicture());
        ASSERT_TRUE(stored);
        KeyAssignmentStore& store = GetKeyAssignmentStore();
        store.records = {*stored};
        ASSERT_TRUE(SaveKeyAssignments(store));
        w.MarkAssignedKeys();
        const std::string before = ReadFile(File("record.xml"));
        // The last choices made since point elsewhere.
        macros.type = (c.type + 2) % 4;
        macros.group = 0;
        macros.repeat = 1;
        macros.skcode = 0x41;
        macros.media = 0;

        QString shown;
        int tab = -1;
        OnDialog([&](MacroRecordDlg& d) {
            tab = qobject_cast<QTabWidget*>(d.FindChildWidget("tab_macro_mode_selection"))
                      ->currentIndex();
            if (c.type == 0) {
                shown = macros.groups[macros.group].name.c_str();
            } else if (c.type == 1) {
                shown = qobject_cast<QLabel*>(d.FindChildWidget("edit_single_key"))->text();
            } else {
                shown = qobject_cast<QComboBox*>(
                            d.FindChildWidget(c.type == 2 ? "cmb_media_keys" : "cmb_function_keys"))
                            ->currentText();
            }
            ClickIn(d, "btnOK");
            return d.result();
        });
        QTest::mouseClick(w.KeyboardPicture(), Qt::LeftButton, {}, kOnA);

        EXPECT_EQ(tab, c.type);
        EXPECT_EQ(shown, QLatin1String(c.shown));
        EXPECT_EQ(ReadFile(File("record.xml")), before);
        EXPECT_TRUE(Key(kKeyA).checked);
        EXPECT_EQ(macros.type, (c.type + 2) % 4);  // the last choices are back
    }
}

// OK with no macro group stores nothing: the dialog says why and stays open,
// and the key is not marked as assigned.
TEST_F(KeyAssignmentWindow, AConfirmThatStoresNothingMarksNothing) {
    GetMacroLibrary().groups.clear();
    GetMacroLibrary().type = 0;
    CMainDlg& w = Start();
    QString notice;
    bool stayedOpen = false;
    OnDialog([&](MacroRecordDlg& d) {
        ClickIn(d, "btnOK");
        stayedOpen = d.result() == 0;
        notice = d.NoticeText();
        ClickIn(d, "btnCancel");
        return d.result();
    });
    QTest::mouseClick(w.KeyboardPicture(), Qt::LeftButton, {}, kOnA);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(notice, AssignmentText(assignment_text::kNoGroupChosen));
    EXPECT_FALSE(Key(kKeyA).checked);
    EXPECT_EQ(Key(kKeyA).tip, QStringLiteral("A"));
    EXPECT_TRUE(GetKeyAssignmentStore().records.empty());
    EXPECT_FALSE(std::filesystem::exists(File("record.xml")));
}

// Without the keyboard hook the window says so above the picture, with the
// cause and the fix; assigned keys show as inactive; the record switch
// explains. With the hook none of this shows.
TEST_F(KeyAssignmentWindow, KeyFunctionsOffIsShownWithItsCauseAndFix) {
    NoteKeyFunctionsOff(KeyFunctionsOffReason::KeyboardNodes);
    KeyAssignment a;
    a.code = kKeyA;
    a.type = 0;
    a.name = "A";
    a.group = "Paste";
    a.repeat = 1;
    a.actions = GetMacroLibrary().groups[0].actions;
    GetKeyAssignmentStore().records = {a};

    CMainDlg& off = Start();
    auto* banner = Widget<QLabel>("text_key_functions_off");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->text(), AssignmentText(assignment_text::kKeyFunctionsOffShort));
    // The cause and the fix: in the banner's tooltip and the box of its button.
    const QString tip = banner->parentWidget()->toolTip();
    EXPECT_TRUE(tip.contains(AssignmentText(assignment_text::kOffKeyboardNodes)))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(QLatin1String("usermod -aG input")));
    boxes_.clear();
    Click("btn_key_functions_how_to");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_TRUE(boxes_[0].text.contains(AssignmentText(assignment_text::kOffKeyboardNodes)));
    EXPECT_TRUE(boxes_[0].informativeText.contains(QLatin1String("usermod -aG input")));
    EXPECT_TRUE(Key(kKeyA).checked);
    EXPECT_EQ(Key(kKeyA).tip, AssignmentText(assignment_text::kInactiveTip).arg("A : Paste"));
    QWidget* veil = off.KeyboardPicture()->findChild<QWidget*>("inactive_keys_veil");
    ASSERT_NE(veil, nullptr);
    EXPECT_TRUE(veil->isVisible());
    QString notice;
    bool recording = true;
    OnDialog([&](MacroRecordDlg& d) {
        ClickIn(d, "chk_macro_record");
        recording =
            qobject_cast<QAbstractButton*>(d.FindChildWidget("chk_macro_record"))->isChecked();
        notice = d.NoticeText();
        ClickIn(d, "btnCancel");
        return d.result();
    });
    QTest::mouseClick(off.KeyboardPicture(), Qt::LeftButton, {}, kOnA);
    EXPECT_FALSE(recording);
    EXPECT_EQ(notice, AssignmentText(assignment_text::kRecordNeedsKeyFunctions));
    window_.reset();

    InstallHook();
    Start();
    banner = Widget<QLabel>("text_key_functions_off");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(
        window_->KeyboardPicture()->findChild<QWidget*>("inactive_keys_veil")->isVisible());
    EXPECT_EQ(Key(kKeyA).tip, QStringLiteral("A : Paste"));
    NoteKeyFunctionsOff(KeyFunctionsOffReason::Unknown);
}

// The overview, from its button above the picture: every assigned key with
// its kind and what it does; an entry opens in the dialog or is removed.
TEST_F(KeyAssignmentWindow, TheOverviewListsOpensAndRemovesAssignments) {
    KeyAssignment macro;
    macro.code = kKeyA;
    macro.type = 0;
    macro.name = "A";
    macro.group = "Greet";
    macro.repeat = 2;
    macro.actions = GetMacroLibrary().groups[1].actions;
    KeyAssignment function;
    function.code = kKeyRCtrl;
    function.type = 2;
    function.name = "RCtrl";
    function.group = "Calculator";
    function.actions = {{10001, 0, 0, ""}};
    GetKeyAssignmentStore().records = {macro, function};
    ASSERT_TRUE(SaveKeyAssignments(GetKeyAssignmentStore()));
    Start();
    ASSERT_TRUE(Key(kKeyRCtrl).checked);

    int opened = 0;
    int openedTab = -1;
    OnDialog([&](MacroRecordDlg& d) {
        ++opened;
        openedTab = qobject_cast<QTabWidget*>(d.FindChildWidget("tab_macro_mode_selection"))
                        ->currentIndex();
        ClickIn(d, "btnCancel");
        return d.result();
    });
    std::vector<QStringList> rows;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* overview = qobject_cast<AssignmentOverview*>(QApplication::activeModalWidget());
        ASSERT_NE(overview, nullptr);
        seen = true;
        QTreeWidget* list = overview->List();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList row;
            for (int c = 0; c < 3; ++c) row << list->topLevelItem(i)->text(c);
            rows.push_back(row);
        }
        overview->OpenRow(1);
        answer_ = QMessageBox::Ok;
        EXPECT_TRUE(overview->RemoveRow(1));
        EXPECT_EQ(list->topLevelItemCount(), 1);
        overview->reject();
    });
    Click("btn_assigned_keys");

    ASSERT_TRUE(seen);
    using namespace assignment_text;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList{"A", AssignmentText(kKindMacro),
                                    AssignmentText(kDoesMacro).arg("Greet").arg(2).arg(2)}));
    EXPECT_EQ(rows[1], (QStringList{"RCtrl", AssignmentText(kKindFunction),
                                    AssignmentText(kDoesFunction).arg("Calculator")}));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedTab, 2);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, AssignmentText(kConfirmRemove).arg("RCtrl"));
    EXPECT_EQ(boxes_[0].defaultButton, QMessageBox::Cancel);
    EXPECT_EQ(GetKeyAssignmentStore().records.size(), 1u);
    EXPECT_FALSE(Key(kKeyRCtrl).checked);
    EXPECT_EQ(ReadFile(File("record.xml")).find("code=\"419\""), std::string::npos);
}

}  // namespace
}  // namespace keylume::testing

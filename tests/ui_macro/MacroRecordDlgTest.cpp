/*
 * Drives the macro recording dialog through its real widgets and checks what each user action
 * leaves in the library, the saved file and the two list adapters. Each test sets fields of the
 * fixture's `library`, `keys` or `config`, then calls Open, which builds a fresh dialog from them,
 * so a change made after Open is seen only after the next Open. Widgets are driven by name with
 * clicks, setText, setCurrentIndex and key clicks, or through synthetic hook events sent by Key.
 * ForgetFile before a step turns FileExists afterwards into a check of whether that step saved.
 * The Recording fixture supplies one empty selected group with the switch on, and the settable
 * clock `now` feeds the measured delays.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "app/MessageBox.h"
#include "app/NamedIds.h"
#include "app/TranslatorManager.h"
#include "tests/ui_macro/MacroTestSupport.h"

namespace keylume::testing {
namespace {

using Dialog = MacroDialogTest;

// Returns null rather than failing when the name is missing or the child is not a QLineEdit,
// because Widget casts with qobject_cast.
QLineEdit* Edit(Dialog& t, const char* name) {
    return t.Widget<QLineEdit>(name);
}

bool IsChecked(Dialog& t, const char* name) {
    return t.Widget<QAbstractButton>(name)->isChecked();
}

// Clicks row `row` of macro_group as the user does: selection, then the click.
void ClickGroupRow(Dialog& t, int row) {
    auto* list = t.Widget<QAbstractItemView>("macro_group");
    const QModelIndex index = list->model()->index(row, 0);
    // The row is made current and selected before `clicked` is emitted, so whatever reacts to the
    // click finds the selection a real mouse press would have left.
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // Emitted directly because no mouse event reaches the view; setting the current index alone
    // does not emit `clicked`.
    emit list->clicked(index);
}

int SelectedRow(Dialog& t, const char* list) {
    const auto rows = t.Widget<QAbstractItemView>(list)->selectionModel()->selectedRows();
    // Gives -1 when no row is selected, the value the deletion and OK tests expect for "no row";
    // with several rows only the first counts.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SelectActionRow(Dialog& t, int row) {
    auto* list = t.Widget<QAbstractItemView>("key_info");
    // The Rows flag selects every column of the row; selectedRows(), which SelectedRow reads,
    // reports only rows whose columns are all selected.
    list->selectionModel()->setCurrentIndex(
        list->model()->index(row, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

TEST_F(Dialog, OpensWithTheStoredChoices) {
    // KeyAction values are code, state, delay and name; the recording tests show state 0 for a
    // press and 1 for a release.
    library.groups = {Group("Copy", {{0x41, 0, 5, "A"}}), Group("Paste")};
    // Row 1 is Paste, which has no actions, so the action list must come up empty.
    library.group = 1;
    library.type = 2;
    library.repeat = 3;
    library.delay = 25;
    // Mode 1 is the fixed delay: it checks chk_macro_fixed_delay and enables the delay box.
    library.mode = 1;
    // Index 1 is the fixture's second functionKeys entry, named Calculator.
    library.media = 1;
    library.function = 0;
    // 0x74 is id 116 in the fixture's positions file, named F5.
    library.skcode = 0x74;
    // Inserted in reverse order; the label still lists Esc (27) before F1 (112), joined by a comma
    // without a space.
    keys.Insert(0x70, "F1");
    keys.Insert(0x1B, "Esc");
    Open();

    EXPECT_EQ(Widget<QLabel>("text_recording_keys")->text(), "Esc,F1");  // 0x1B sorts first
    EXPECT_EQ(Widget<QTabWidget>("tab_macro_mode_selection")->currentIndex(), 2);
    EXPECT_EQ(Edit(*this, "edit_macro_repeat_times")->text(), "3");
    EXPECT_EQ(Edit(*this, "edit_macro_delay_time")->text(), "25");
    EXPECT_TRUE(Edit(*this, "edit_macro_delay_time")->isEnabled());
    EXPECT_TRUE(IsChecked(*this, "chk_macro_fixed_delay"));
    EXPECT_FALSE(IsChecked(*this, "chk_macro_realy_delay"));
    EXPECT_FALSE(IsChecked(*this, "chk_macro_record"));
    EXPECT_EQ(Widget<QLabel>("edit_single_key")->text(), "F5");
    // The key is always captured on its tab: no box offers to switch that.
    EXPECT_FALSE(Widget("chk_single_record")->isVisibleTo(dialog.get()));
    EXPECT_EQ(SelectedRow(*this, "macro_group"), 1);
    EXPECT_EQ(dialog->ActionAdapter().rowCount(), 0);  // Paste has no actions
    auto* media = Widget<QComboBox>("cmb_media_keys");
    // One item per config.functionKeys entry, and below, one per config.keyCombos entry.
    ASSERT_EQ(media->count(), 2);
    EXPECT_EQ(media->itemText(1), "Calculator");
    EXPECT_EQ(media->currentIndex(), 1);
    auto* combos = Widget<QComboBox>("cmb_function_keys");
    EXPECT_EQ(combos->count(), 2);
    EXPECT_EQ(combos->currentIndex(), 0);
    // Filling the boxes is not a choice: the stored indexes stay.
    EXPECT_EQ(library.media, 1);
    EXPECT_EQ(library.function, 0);
    // -1 means no hook event has been timed in this dialog yet.
    EXPECT_EQ(dialog->LastEventTime(), -1);
}

TEST_F(Dialog, CorrectsOutOfRangeValuesWhenOpening) {
    struct Case {
        int32_t mode;
        int32_t expectedMode;
        const char* checked;  // null: none
        bool delayEnabled;
        bool saved;
    };
    // Mode 5 is out of range: it becomes 0, checks the real-delay box, disables the delay box and
    // is written as mode="0". Mode -1 is kept and checks nothing, yet the delay box stays enabled.
    // Mode 2 is valid and is not saved.
    const Case cases[] = {
        {5, 0, "chk_macro_realy_delay", false, true},
        {-1, -1, nullptr, true, false},
        {2, 2, "chk_macro_no_delay", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Removing the file first means FileExists shows whether this Open itself saved.
        ForgetFile();
        library.mode = c.mode;
        Open();
        EXPECT_EQ(library.mode, c.expectedMode);
        EXPECT_EQ(FileExists(library.filePath), c.saved);
        if (c.saved) {
            EXPECT_NE(SavedFile().find("mode=\"0\""), std::string::npos);
        }
        for (const char* name :
             {"chk_macro_realy_delay", "chk_macro_fixed_delay", "chk_macro_no_delay"}) {
            // Exactly the named box is checked; with a null name none of the three is.
            EXPECT_EQ(IsChecked(*this, name), c.checked && std::string(c.checked) == name) << name;
        }
        EXPECT_EQ(Edit(*this, "edit_macro_delay_time")->isEnabled(), c.delayEnabled);
    }
    // Typing into the delay box changes nothing with mode -1.
    library.mode = -1;
    library.delay = 10;
    Open();
    // With mode -1 the enabled box accepts text, but the stored delay of 10 is not touched.
    Edit(*this, "edit_macro_delay_time")->setText("77");
    EXPECT_EQ(library.delay, 10);
}

TEST_F(Dialog, GroupBeyondTheListOpensTheFirstGroup) {
    library.groups = {Group("a", {{0x41, 0, 0, "A"}}), Group("b"), Group("c")};
    // Index 3 is past the last of three groups; it is reset to 0, row 0 is selected and group a's
    // single action is shown.
    library.group = 3;
    Open();
    EXPECT_EQ(library.group, 0);
    EXPECT_EQ(SelectedRow(*this, "macro_group"), 0);
    EXPECT_EQ(dialog->ActionAdapter().rowCount(), 1);
}

TEST_F(Dialog, SingleKeyTextFollowsThePicture) {
    struct Case {
        int32_t skcode;
        QString expected;
    };
    // The layout's own text is "-".
    for (const Case& c : {Case{0, ""}, Case{0x74, "F5"}, Case{0x99, "-"}}) {
        library.skcode = c.skcode;
        Open();
        EXPECT_EQ(Widget<QLabel>("edit_single_key")->text(), c.expected) << c.skcode;
    }
}

TEST_F(Dialog, RecordSwitchNeedsASelectedGroup) {
    // The default library has no groups, so the switch cannot turn on and `recording` stays false.
    Open();  // no groups: no row selected
    Click("chk_macro_record");
    EXPECT_FALSE(IsChecked(*this, "chk_macro_record"));
    EXPECT_FALSE(library.recording);

    library.groups = {Group("g")};
    library.group = 0;
    Open();
    Click("chk_macro_record");
    EXPECT_TRUE(library.recording);
    // The switch's text follows its state: Stop record while recording, Start record after.
    EXPECT_EQ(Widget<QAbstractButton>("chk_macro_record")->text(), "Stop record");
    Click("chk_macro_record");
    EXPECT_FALSE(library.recording);
    EXPECT_EQ(Widget<QAbstractButton>("chk_macro_record")->text(), "Start record");

    // Opening unchecks the switch but leaves `recording` alone.
    Click("chk_macro_record");
    // A new dialog starts with the switch off even though the library still says it is recording.
    Open();
    EXPECT_FALSE(IsChecked(*this, "chk_macro_record"));
    EXPECT_TRUE(library.recording);
}

TEST_F(Dialog, DelayBoxCountsOnlyInFixedMode) {
    struct Case {
        const char* modeButton;
        int32_t mode;
        int32_t delayAfterTyping;
        QString boxText;
        bool enabled;
    };
    // After typing 25: real-delay mode shows the stored 10 disabled and keeps it; no-delay mode
    // shows 0 disabled, yet the stored delay remains 10; fixed mode shows 10 enabled and stores
    // the 25.
    const Case cases[] = {
        {"chk_macro_realy_delay", 0, 10, "10", false},
        {"chk_macro_no_delay", 2, 10, "0", false},
        {"chk_macro_fixed_delay", 1, 25, "10", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modeButton);
        library.delay = 10;
        library.mode = 0;
        Open();
        // Removed after Open, so the FileExists check below proves that the mode click itself
        // saved.
        ForgetFile();
        Click(c.modeButton);
        EXPECT_EQ(library.mode, c.mode);
        EXPECT_TRUE(IsChecked(*this, c.modeButton));
        EXPECT_EQ(Edit(*this, "edit_macro_delay_time")->text(), c.boxText);
        EXPECT_EQ(Edit(*this, "edit_macro_delay_time")->isEnabled(), c.enabled);
        EXPECT_TRUE(FileExists(library.filePath));
        Edit(*this, "edit_macro_delay_time")->setText("25");
        EXPECT_EQ(library.delay, c.delayAfterTyping);
    }
    // Clicking the checked mode again keeps it checked.
    Click("chk_macro_fixed_delay");
    EXPECT_TRUE(IsChecked(*this, "chk_macro_fixed_delay"));
    EXPECT_FALSE(IsChecked(*this, "chk_macro_no_delay"));
}

TEST_F(Dialog, RepeatBoxReadsTheLeadingNumber) {
    Open();
    struct Case {
        const char* text;
        int32_t repeat;
    };
    // The leading number is taken: "12x" gives 12, "" gives 0, " -4" gives -4 (space and sign
    // accepted), and "x5" gives 0. Every change is saved.
    for (const Case& c : {Case{"12x", 12}, Case{"", 0}, Case{" -4", -4}, Case{"x5", 0}}) {
        ForgetFile();
        Edit(*this, "edit_macro_repeat_times")->setText(c.text);
        EXPECT_EQ(library.repeat, c.repeat) << c.text;
        EXPECT_TRUE(FileExists(library.filePath));
    }
}

TEST_F(Dialog, ChoicesAreStoredAsTheyAreMade) {
    Open();
    Widget<QTabWidget>("tab_macro_mode_selection")->setCurrentIndex(3);
    EXPECT_EQ(library.type, 3);
    Widget<QComboBox>("cmb_media_keys")->setCurrentIndex(1);
    EXPECT_EQ(library.media, 1);
    Widget<QComboBox>("cmb_function_keys")->setCurrentIndex(1);
    EXPECT_EQ(library.function, 1);
    MacroLibrary reloaded;
    // Reloading from the file shows that each choice was written when made, not only on OK.
    ASSERT_TRUE(LoadMacroLibrary(reloaded, library.filePath));
    EXPECT_EQ(reloaded.type, 3);
    EXPECT_EQ(reloaded.media, 1);
    EXPECT_EQ(reloaded.function, 1);
}

TEST_F(Dialog, ResultsOfTheThreeButtons) {
    struct Case {
        const char* button;
        int result;
    };
    // Each button closes with its own result; btnDelete's value is distinct from OK's and
    // Cancel's.
    for (const Case& c : {Case{"btnOK", 1}, Case{"btnCancel", 2}, Case{"btnDelete", 65596}}) {
        Open();
        Click(c.button);
        EXPECT_EQ(dialog->result(), c.result) << c.button;
    }
}

// No row selected, as after deleting the selected last group.
void SelectNoGroupRow(Dialog& t) {
    // An invalid index with Clear leaves no current or selected row.
    t.Widget<QAbstractItemView>("macro_group")
        ->selectionModel()
        ->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
}

TEST_F(Dialog, OkTakesTheSelectedGroupOnlyWithSelectedKeys) {
    library.groups = {Group("a"), Group("b")};
    Open();
    ClickGroupRow(*this, 1);
    EXPECT_EQ(library.group, 1);
    // Nothing selected any more; with no selected keys OK keeps the group.
    SelectNoGroupRow(*this);
    Click("btnOK");
    // With no selected keys, OK leaves the group as it was.
    EXPECT_EQ(library.group, 1);

    // With Esc selected on the keyboard, OK writes the missing row as group -1.
    keys.Insert(0x1B, "Esc");
    Open();
    SelectNoGroupRow(*this);
    Click("btnOK");
    EXPECT_EQ(library.group, -1);
}

// Whatever moves the selection of macro_group, the selected row, the actions
// shown, the group recorded into and the group OK assigns are the same one.
TEST_F(Dialog, GroupListSelectionAndShownGroupStayTogether) {
    library.groups = {Group("a", {{0x41, 0, 0, "A"}}), Group("b"),
                      Group("c", {{0x43, 0, 0, "C"}, {0x43, 1, 0, "C"}})};
    library.group = 0;
    library.mode = 2;
    keys.Insert(0x1B, "Esc");
    Open();
    auto* list = Widget<QAbstractItemView>("macro_group");
    // Checks together the selected row, the stored group and the number of actions shown.
    auto shows = [&](int row, int actions) {
        EXPECT_EQ(SelectedRow(*this, "macro_group"), row);
        EXPECT_EQ(library.group, row);
        EXPECT_EQ(dialog->ActionAdapter().rowCount(), actions);
    };

    // Down moves from row 0 to b (no actions); End then jumps to c, with two actions.
    QTest::keyClick(list, Qt::Key_Down);
    shows(1, 0);
    QTest::keyClick(list, Qt::Key_End);
    shows(2, 2);

    // Ctrl+Space on the selected row keeps it selected.
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    // Under the view's selection mode Ctrl+Space could toggle the row off; the three values must
    // still agree on row 2.
    shows(2, 2);

    // Recording goes into the group shown, and OK assigns it.
    QTest::keyClick(list, Qt::Key_Up);
    shows(1, 0);
    Click("chk_macro_record");
    // With no-delay mode, this single press goes into b, the group shown; c keeps its two actions.
    Key(WM_KEYDOWN, 0x42);
    EXPECT_EQ(library.groups[1].actions.size(), 1u);
    EXPECT_EQ(library.groups[2].actions.size(), 2u);
    Click("btnOK");
    EXPECT_EQ(library.group, 1);
}

TEST_F(Dialog, CancelKeepsAnAddedGroup) {
    Open();
    Click("groupAdd");
    // Adding saved the file at once, so Cancel finds the group already stored.
    Click("btnCancel");
    ASSERT_EQ(library.groups.size(), 1u);
    EXPECT_EQ(library.groups[0].name, "Group 0");
    EXPECT_NE(SavedFile().find("name=\"Group 0\""), std::string::npos);
}

TEST_F(Dialog, AddingAGroupAfterTheSelectedOneWasDeleted) {
    library.groups = {Group("a")};
    Open();
    // Deleting the only, selected group leaves `group` at -1.
    Click("groupDel");
    ASSERT_EQ(library.group, -1);
    Click("groupAdd");
    EXPECT_EQ(library.group, 0);
    EXPECT_EQ(SelectedRow(*this, "macro_group"), 0);
    // A further group keeps the selection where it is.
    Click("groupAdd");
    EXPECT_EQ(SelectedRow(*this, "macro_group"), 0);

    // Opened without groups, `group` is 0 already: the new row is not selected.
    library.groups.clear();
    // `group` is still 0 from the earlier adding, so the new row gets group 0 but no selection.
    Open();
    Click("groupAdd");
    EXPECT_EQ(library.group, 0);
    EXPECT_EQ(SelectedRow(*this, "macro_group"), -1);
}

TEST_F(Dialog, DeletingGroups) {
    library.groups = {Group("a", {{0x41, 0, 0, "A"}}),
                      Group("b", {{0x42, 0, 0, "B"}, {0x42, 1, 0, "B"}}), Group("c")};
    library.group = 0;
    Open();
    // The row stays selected and now shows the next group.
    Click("groupDel");
    ASSERT_EQ(library.groups.size(), 2u);
    EXPECT_EQ(library.groups[0].name, "b");
    EXPECT_EQ(SelectedRow(*this, "macro_group"), 0);
    EXPECT_EQ(library.group, 0);
    EXPECT_EQ(dialog->ActionAdapter().rowCount(), 2);

    // The last group, selected: no row, no group, no actions.
    ClickGroupRow(*this, 1);
    Click("groupDel");
    ASSERT_EQ(library.groups.size(), 1u);
    EXPECT_EQ(SelectedRow(*this, "macro_group"), -1);
    EXPECT_EQ(library.group, -1);
    EXPECT_EQ(dialog->ActionAdapter().rowCount(), 0);
    // The action adapter then has no group at all, not just an empty one.
    EXPECT_EQ(dialog->ActionAdapter().CurrentGroup(), nullptr);

    // Without a selected row nothing is deleted.
    Click("groupDel");
    EXPECT_EQ(library.groups.size(), 1u);
    // The reloaded file holds one group, so each deletion was saved.
    MacroLibrary reloaded;
    ASSERT_TRUE(LoadMacroLibrary(reloaded, library.filePath));
    EXPECT_EQ(reloaded.groups.size(), 1u);
}

TEST_F(Dialog, ActionButtonsEditTheShownGroup) {
    // Delays 1, 2 and 3 tell the actions apart; only names are checked below.
    library.groups = {Group("g", {{0x41, 0, 1, "A"}, {0x42, 0, 2, "B"}, {0x43, 0, 3, "C"}})};
    Open();
    // Removed after Open so the final check shows that none of the edits saved.
    ForgetFile();
    SelectActionRow(*this, 1);
    // B moves to row 0 and the selection follows it.
    Click("item_up");
    EXPECT_EQ(library.groups[0].actions[0].name, "B");
    EXPECT_EQ(SelectedRow(*this, "key_info"), 0);
    Click("item_up");  // row 0 does not move
    EXPECT_EQ(library.groups[0].actions[0].name, "B");
    // B moves back to row 1, and so does the selection.
    Click("item_down");
    EXPECT_EQ(library.groups[0].actions[1].name, "B");
    EXPECT_EQ(SelectedRow(*this, "key_info"), 1);
    SelectActionRow(*this, 2);
    Click("item_down");  // the last row does not move
    EXPECT_EQ(library.groups[0].actions[2].name, "C");
    // Deletes the selected row 2, C.
    Click("item_delete");
    EXPECT_EQ(library.groups[0].actions.size(), 2u);
    Click("item_clear");
    EXPECT_TRUE(library.groups[0].actions.empty());
    EXPECT_EQ(library.group, 0);
    // None of it is saved.
    EXPECT_FALSE(FileExists(library.filePath));
}

TEST_F(Dialog, GroupClickShowsItsActions) {
    library.groups = {Group("a"), Group("b", {{0x42, 0, 0, "B"}})};
    Open();
    ClickGroupRow(*this, 1);
    EXPECT_EQ(dialog->ActionAdapter().rowCount(), 1);
    EXPECT_EQ(library.group, 1);
    // A negative index stands for the stored group.
    library.group = 0;
    // -1 stands for the stored group, here 0 (a), which has no actions.
    dialog->OnMacroGroupClicked(-1, QString());
    EXPECT_EQ(dialog->ActionAdapter().rowCount(), 0);
}

TEST_F(Dialog, ExportAndImportThroughTheButtons) {
    library.groups = {Group("Copy", {{17, 0, 5, "CtrlLeft"}, {67, 0, 0, "C"}})};
    Open();
    const std::string file = folder.File("copy.xml");
    // Replacing the file picker avoids a dialog; the same path serves export and import.
    dialog->SetFilePicker([&](QWidget*, bool) { return QString::fromStdString(file); });
    Click("groupExport");
    ASSERT_TRUE(FileExists(file));
    Click("groupImport");
    ASSERT_EQ(library.groups.size(), 2u);
    // The imported group clashes with Copy and is renamed; its actions are copied unchanged.
    EXPECT_EQ(library.groups[1].name, "Copy (2)");
    EXPECT_EQ(library.groups[1].actions, library.groups[0].actions);
    EXPECT_EQ(dialog->GroupAdapter().rowCount(), 2);

    // A file that is not a macro file: a message, nothing changes.
    QString message;
    // The fixture's hook is replaced only to capture the text, and restored right after the
    // import.
    const MessageBoxHook old = SetMessageBoxHook([&](const MessageBoxRequest& r) {
        message = r.text;
        return QMessageBox::Ok;
    });
    const std::string bad = folder.Write("bad.xml", "this is not xml <");
    dialog->SetFilePicker([&](QWidget*, bool) { return QString::fromStdString(bad); });
    Click("groupImport");
    SetMessageBoxHook(old);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(library.groups.size(), 2u);
}

TEST_F(Dialog, ShowsTheInterfaceLanguage) {
    TranslatorManager manager(resources);
    SetTranslatorManager(&manager);
    // true installs the translation the expectations below are written in; false returns to the
    // source texts.
    ASSERT_TRUE(manager.InstallLanguage(true));
    library.groups = {Group("g", {{0x41, 0, 0, "A"}})};
    Open();
    EXPECT_EQ(Widget<QAbstractButton>("btnOK")->text(), "确定");
    EXPECT_EQ(Widget<QTabWidget>("tab_macro_mode_selection")->tabText(0), "宏");
    const KeyAndDelayAdapter& actions = dialog->ActionAdapter();
    EXPECT_EQ(actions.data(actions.index(0, 2), Qt::DisplayRole).toString(), "按下");
    EXPECT_EQ(actions.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "键码");
    // The names of config.xml, in both boxes (an unknown name stays as it is).
    EXPECT_EQ(Widget<QComboBox>("cmb_media_keys")->itemText(0), "Play");
    EXPECT_EQ(Widget<QComboBox>("cmb_media_keys")->itemText(1), "计算器");
    EXPECT_EQ(Widget<QComboBox>("cmb_function_keys")->itemText(0), "复制");
    // Turned on so that, after the language changes, the switch must keep its Stop wording.
    Click("chk_macro_record");
    EXPECT_EQ(Widget<QAbstractButton>("chk_macro_record")->text(), "停止录制");

    // Switching the language while the dialog is open keeps the switch's state.
    ASSERT_TRUE(manager.InstallLanguage(false));
    // Lets the posted events be delivered before the texts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Widget<QAbstractButton>("btnOK")->text(), "OK");
    EXPECT_EQ(Widget<QAbstractButton>("chk_macro_record")->text(), "Stop record");
    EXPECT_EQ(Widget<QComboBox>("cmb_media_keys")->itemText(1), "Calculator");
    EXPECT_EQ(Widget<QComboBox>("cmb_function_keys")->itemText(0), "Copy");
    // The manager is local; it is unset before it is destroyed so later tests do not see it.
    SetTranslatorManager(nullptr);
}

TEST_F(Dialog, WithoutItsLayoutTheDialogOnlyCloses) {
    // An empty index holds no layout, so the dialog is built without its widgets.
    const ResourceIndex empty;
    MacroRecordDlg bare(library, &picture, keys, nullptr, &config, &empty);
    EXPECT_FALSE(bare.IsLayoutLoaded());
    bare.OnInitDialog();
    bare.OnCommand("groupAdd", 0);
    bare.OnCommand("chk_macro_record", widget_id::chk_macro_record);
    KBDLLHOOKSTRUCT event;
    event.vkCode = 0x41;
    int code = HC_ACTION;
    WPARAM w = WM_KEYDOWN;
    LPARAM l = HookLParam(&event);
    // With no layout a key event is passed on, not consumed.
    EXPECT_FALSE(bare.OnKeyboardHookEvent(&code, &w, &l));
    bare.OnCommand("btnOK", 0);
    EXPECT_EQ(bare.result(), MacroRecordDlg::kResultOk);
    // The bare dialog still works on the library it was given.
    EXPECT_EQ(library.groups.size(), 1u);  // the library is still reachable
}

// Recording from synthetic hook events.
class Recording : public MacroDialogTest {
  protected:
    // ASSERT_TRUE inside this void helper ends only the helper, not the calling test.
    void StartRecording(int32_t mode, int32_t delay = 10) {
        library.groups = {Group("rec")};
        library.group = 0;
        library.mode = mode;
        library.delay = delay;
        Open();
        Click("chk_macro_record");
        ASSERT_TRUE(library.recording);
    }
    // Recording writes into the library itself, so its first group is read directly.
    const std::vector<KeyAction>& Actions() const { return library.groups[0].actions; }
};

TEST_F(Recording, FixedDelayPressAndRelease) {
    StartRecording(1, 30);
    ForgetFile();
    EXPECT_TRUE(Key(WM_KEYDOWN, 0x41));
    EXPECT_TRUE(Key(WM_KEYUP, 0x41));
    // The press carries the fixed 30 once the release arrives; the newest action, the release,
    // carries 0.
    const std::vector<KeyAction> expected = {{0x41, 0, 30, "A"}, {0x41, 1, 0, "A"}};
    EXPECT_EQ(Actions(), expected);
    EXPECT_EQ(dialog->ActionAdapter().rowCount(), 2);
    // The file was removed after recording started, so nothing recorded was saved.
    EXPECT_FALSE(FileExists(library.filePath));  // recording never saves
}

TEST_F(Recording, NoDelayGivesZero) {
    StartRecording(2, 30);
    Key(WM_KEYDOWN, 0x41);
    // System key messages are recorded like ordinary ones.
    Key(WM_SYSKEYDOWN, 0x42);
    Key(WM_SYSKEYUP, 0x42);
    Key(WM_KEYUP, 0x41);
    ASSERT_EQ(Actions().size(), 4u);
    for (const KeyAction& a : Actions()) EXPECT_EQ(a.delay, 0);
}

TEST_F(Recording, RealDelayMeasuresTheTimeToTheNextEvent) {
    StartRecording(0);
    now = 5000;
    Key(WM_KEYDOWN, 0x41);
    now = 5100;
    Key(WM_KEYDOWN, 0x41);  // a held key repeats its press
    now = 5200;
    Key(WM_KEYUP, 0x41);
    const std::vector<KeyAction> expected = {
        {0x41, 0, 100, "A"}, {0x41, 0, 100, "A"}, {0x41, 1, 0, "A"}};
    EXPECT_EQ(Actions(), expected);
    EXPECT_EQ(dialog->LastEventTime(), 5200);
}

TEST_F(Recording, FirstEventKeepsTheDelayOfAnEarlierRecording) {
    library.groups = {Group("rec", {{0x41, 1, 7, "A"}})};
    library.group = 0;
    library.mode = 0;
    Open();
    Click("chk_macro_record");
    now = 90000;
    Key(WM_KEYDOWN, 0x42);
    // No event was measured in this dialog yet: the old action is left as it was.
    EXPECT_EQ(Actions()[0].delay, 7);
    now = 90040;
    Key(WM_KEYUP, 0x42);
    // 90040-90000 = 40: the press gets the time to the release.
    EXPECT_EQ(Actions()[1].delay, 40);
}

TEST_F(Recording, ReleaseIntoAnEmptyGroupIsIgnored) {
    StartRecording(1);
    now = 777;
    EXPECT_TRUE(Key(WM_KEYUP, 0x41));
    EXPECT_TRUE(Actions().empty());
    // An ignored release is not timed either, so -1 remains.
    EXPECT_EQ(dialog->LastEventTime(), -1);
    EXPECT_TRUE(Key(0x200, 0x41));  // another message is consumed, not recorded
    EXPECT_TRUE(Actions().empty());
}

TEST_F(Recording, KeyCodesAndNames) {
    struct Case {
        uint32_t vk;
        uint32_t flags;
        int32_t code;
        std::string name;
    };
    const Case cases[] = {
        {0xA0, 0, 160, "ShiftLeft"}, {0x0D, LLKHF_EXTENDED, 0x0D, "Pad Enter"},
        {0x0D, 0, 0x0D, "Enter"},    {0xA3, LLKHF_EXTENDED, 0xA3, "CtrlRight"},
        {0xFF, 0, 0xFF, ""},         {0x141, 0, 0x41, "A"},  // only the low byte is a code
    };
    StartRecording(2);
    for (const Case& c : cases) Key(WM_KEYDOWN, c.vk, c.flags);
    ASSERT_EQ(Actions().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Actions()[i].code, cases[i].code) << i;
        EXPECT_EQ(Actions()[i].name, cases[i].name) << i;
    }
    SaveMacroLibrary(library);
    // The code is written and shown in decimal, 160 rather than A0.
    EXPECT_NE(SavedFile().find("code=\"160\""), std::string::npos);
    EXPECT_EQ(dialog->ActionAdapter().data(dialog->ActionAdapter().index(0, 0), Qt::DisplayRole),
              "160");
}

TEST_F(Recording, SwitchOffOrOtherTabsPassEventsOn) {
    library.groups = {Group("rec")};
    Open();
    // Nothing is recorded and the event is passed on while the switch is off.
    EXPECT_FALSE(Key(WM_KEYDOWN, 0x41));  // switch off on the macro tab
    for (int tab : {2, 3}) {
        Widget<QTabWidget>("tab_macro_mode_selection")->setCurrentIndex(tab);
        EXPECT_FALSE(Key(WM_KEYDOWN, 0x41)) << tab;
        EXPECT_FALSE(Key(WM_KEYUP, 0x41)) << tab;
    }
    EXPECT_TRUE(library.groups[0].actions.empty());
}

TEST_F(Recording, WithoutAShownGroupEventsAreConsumedButNotRecorded) {
    StartRecording(1);
    // Recording stays on, but the adapter shows no group.
    dialog->ActionAdapter().ShowGroup(-1);
    EXPECT_TRUE(Key(WM_KEYDOWN, 0x41));
    EXPECT_TRUE(Actions().empty());
}

TEST_F(Recording, SingleKeyTabCapturesAPress) {
    library.type = 1;
    Open();
    ForgetFile();
    // The press is consumed, stored as skcode and named F5; the release below is passed on.
    EXPECT_TRUE(Key(WM_KEYDOWN, 0x74));
    EXPECT_EQ(library.skcode, 0x74);
    EXPECT_EQ(Widget<QLabel>("edit_single_key")->text(), "F5");
    EXPECT_FALSE(Key(WM_KEYUP, 0x74));
    // A key the picture does not have is taken, the text stays.
    EXPECT_TRUE(Key(WM_KEYDOWN, 0x99));
    EXPECT_EQ(library.skcode, 0x99);
    EXPECT_EQ(Widget<QLabel>("edit_single_key")->text(), "F5");
    EXPECT_FALSE(FileExists(library.filePath));
}

// The captured key shows the name it keeps when the dialog is opened again
// (and that its label gets): the keypad's Enter is stored as Enter.
TEST_F(Recording, SingleKeyTabNamesExtendedKeys) {
    struct Case {
        uint32_t vk;
        uint32_t flags;
        int32_t skcode;
        QString shown;
    };
    const Case cases[] = {
        {0x25, LLKHF_EXTENDED, 0x25, "ArrowLeft"},
        {0x0D, LLKHF_EXTENDED, 0x0D, "Enter"},
        {0x0D, 0, 0x0D, "Enter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        library.type = 1;
        library.skcode = 0;
        Open();
        EXPECT_TRUE(Key(WM_KEYDOWN, c.vk, c.flags));
        EXPECT_EQ(library.skcode, c.skcode);
        EXPECT_EQ(Widget<QLabel>("edit_single_key")->text(), c.shown);
        // Reopening rebuilds the label from the stored skcode and must show the same name.
        Open();
        EXPECT_EQ(Widget<QLabel>("edit_single_key")->text(), c.shown);
    }
}

}  // namespace
}  // namespace keylume::testing

// The key assignment dialog opened on an assigned key shows what the key
// does, confirms only what it can store, explains when the key functions are
// off, lets macros be written by hand and asks before a group goes.

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <mutex>

#include "keys/FunctionKeyExecutor.h"
#include "keys/IHostServices.h"
#include "settings/KeyAssignmentStore.h"
#include "tests/ui_macro/MacroTestSupport.h"
#include "ui/macro/KeyActionEditor.h"
#include "ui/macro/KeyAssignmentTexts.h"
#include "ui/main/KeyAssignmentPage.h"

namespace keylume::testing {
namespace {

constexpr int32_t kEsc = 0x1B;

class TrustedPage : public MacroDialogTest {
  protected:
    TrustedPage() {
        store.filePath = folder.File("record.xml");
        library.groups = {Group("Copy", {{0x11, 0, 5, "CtrlLeft"}, {0x43, 0, 5, "C"}}),
                          Group("Paste", {{0x56, 0, 0, "V"}})};
        KeyAssignmentPage::Context c;
        c.picture = [this] { return &picture; };
        c.selectedKeys = &keys;
        c.isKeyboardOpen = [] { return true; };
        c.keyFunctionsOn = [this] { return keyFunctionsOn; };
        c.library = &library;
        c.store = &store;
        c.config = &config;
        c.resources = &resources;
        page = std::make_unique<KeyAssignmentPage>(c);
        page->SetDialogRunner([this](MacroRecordDlg& d) {
            d.OnInitDialog();
            d.SetActionEditor([this](QWidget*, const KeyActionDraft& start, bool adding) {
                editorStarts.push_back({start, adding});
                std::optional<KeyActionDraft> next;
                if (!drafts.empty()) {
                    next = drafts.front();
                    drafts.erase(drafts.begin());
                }
                return next;
            });
            shown = &d;
            if (choose) choose(d);
            for (const char* name : clicks) {
                auto* b = qobject_cast<QAbstractButton*>(d.FindChildWidget(name));
                EXPECT_NE(b, nullptr) << name;
                if (b) b->click();
            }
            notice = d.NoticeText();
            stayedOpen = d.result() == 0;
            shown = nullptr;
            return d.result();
        });
    }

    // Confirms the library's choices for Esc, as a user who picked them would.
    void Assign(int32_t type) {
        library.type = type;
        choose = nullptr;
        clicks = {"btnOK"};
        page->OpenKey(kEsc, "Esc");
        ASSERT_NE(FindKeyAssignment(store, kEsc), nullptr);
    }

    template <class T>
    T* In(MacroRecordDlg& d, const char* name) {
        return qobject_cast<T*>(d.FindChildWidget(name));
    }

    CoordButton Button(int32_t id) {
        CoordButton b;
        EXPECT_TRUE(picture.GetButton(id, &b));
        return b;
    }

    int SelectedGroupRow(MacroRecordDlg& d) {
        auto* list = In<QAbstractItemView>(d, "macro_group");
        const auto rows = list->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    KeyAssignmentStore store;
    bool keyFunctionsOn = true;
    std::unique_ptr<KeyAssignmentPage> page;
    MacroRecordDlg* shown = nullptr;
    std::function<void(MacroRecordDlg&)> choose;
    std::vector<const char*> clicks;
    std::vector<KeyActionDraft> drafts;
    std::vector<std::pair<KeyActionDraft, bool>> editorStarts;
    QString notice;
    bool stayedOpen = false;
};

// Each kind opens on its own tab and entry, not on the last choices; OK
// without a change leaves record.xml as it was and the last choices come back.
TEST_F(TrustedPage, OpensOnTheStoredAssignmentAndOkWithoutChangesKeepsIt) {
    struct Case {
        const char* what;
        int32_t type;
    };
    const Case cases[] = {{"macro", 0}, {"single key", 1}, {"function", 2}, {"combination", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.records.clear();
        library.group = 1;  // Paste
        library.repeat = 4;
        library.skcode = 0x74;  // F5
        library.media = 1;      // Calculator
        library.function = 0;   // Copy
        Assign(c.type);
        const std::string file = ReadText(store.filePath);

        // Later choices for another key.
        library.type = (c.type + 1) % 4;
        library.group = 0;
        library.repeat = 9;
        library.skcode = 0x1B;
        library.media = 0;
        library.function = 1;
        // The macro group changed since: the key keeps its stored copy.
        library.groups[1].actions.push_back({0x56, 1, 0, "V"});
        choose = [&](MacroRecordDlg& d) {
            EXPECT_EQ(In<QTabWidget>(d, "tab_macro_mode_selection")->currentIndex(), c.type);
            if (c.type == 0) {
                EXPECT_EQ(SelectedGroupRow(d), 1);
                EXPECT_EQ(In<QLineEdit>(d, "edit_macro_repeat_times")->text(), "4");
            } else if (c.type == 1) {
                EXPECT_EQ(In<QLabel>(d, "edit_single_key")->text(), "F5");
            } else if (c.type == 2) {
                EXPECT_EQ(In<QComboBox>(d, "cmb_media_keys")->currentText(), "Calculator");
            } else {
                EXPECT_EQ(In<QComboBox>(d, "cmb_function_keys")->currentText(), "Copy");
            }
            EXPECT_TRUE(d.NoticeText().isEmpty());
        };
        clicks = {"btnOK"};
        page->OpenKey(kEsc, "Esc");
        choose = nullptr;
        library.groups[1].actions.pop_back();

        EXPECT_EQ(ReadText(store.filePath), file);
        EXPECT_TRUE(Button(kEsc).checked);
        // The last choices are those of before, for the next unassigned key.
        EXPECT_EQ(library.type, (c.type + 1) % 4);
        EXPECT_EQ(library.group, 0);
        EXPECT_EQ(library.repeat, 9);
        EXPECT_EQ(library.media, 0);
    }
}

// What the dialog shows on an assigned key is what OK then stores: a changed
// choice replaces the assignment.
TEST_F(TrustedPage, AChangedChoiceReplacesTheAssignment) {
    library.group = 0;
    library.repeat = 1;
    Assign(0);
    choose = [](MacroRecordDlg& d) {
        d.FindChildWidget("edit_macro_repeat_times")->setProperty("text", "3");
    };
    clicks = {"btnOK"};
    page->OpenKey(kEsc, "Esc");
    EXPECT_EQ(FindKeyAssignment(store, kEsc)->repeat, 3);
    EXPECT_EQ(library.repeat, 3);  // a choice made is the last choice
}

TEST_F(TrustedPage, AnUnassignedKeyOpensOnTheLastChoices) {
    library.type = 3;
    library.function = 0;
    choose = [&](MacroRecordDlg& d) {
        EXPECT_EQ(In<QTabWidget>(d, "tab_macro_mode_selection")->currentIndex(), 3);
        EXPECT_EQ(In<QComboBox>(d, "cmb_function_keys")->currentText(), "Copy");
    };
    clicks = {"btnCancel"};
    page->OpenKey(kEsc, "Esc");
    EXPECT_TRUE(store.records.empty());
}

// A stored entry that no longer exists is said in the dialog; nothing else
// is selected in its place, and OK keeps the stored copy.
TEST_F(TrustedPage, AMissingEntryIsSaidNotReplaced) {
    struct Case {
        const char* what;
        int32_t type;
        std::function<void()> remove;
        const char* combo;  // the list that must show no entry
    };
    const Case cases[] = {
        {"group", 0, [&] { library.groups.erase(library.groups.begin()); }, nullptr},
        {"function", 2, [&] { config.functionKeys.erase(config.functionKeys.begin()); },
         "cmb_media_keys"},
        {"combination", 3, [&] { config.keyCombos.erase(config.keyCombos.begin()); },
         "cmb_function_keys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.records.clear();
        library.group = 0;
        library.media = 0;
        library.function = 0;
        Assign(c.type);
        const std::string file = ReadText(store.filePath);
        const std::string name = FindKeyAssignment(store, kEsc)->group;
        const auto savedGroups = library.groups;
        const auto savedConfig = config;
        c.remove();
        choose = [&](MacroRecordDlg& d) {
            EXPECT_TRUE(d.NoticeText().contains(QString::fromStdString(name)))
                << d.NoticeText().toStdString();
            if (c.combo) {
                EXPECT_EQ(In<QComboBox>(d, c.combo)->currentIndex(), -1);
            } else {
                EXPECT_EQ(SelectedGroupRow(d), -1);
            }
        };
        clicks = {"btnOK"};
        page->OpenKey(kEsc, "Esc");
        choose = nullptr;
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(ReadText(store.filePath), file);
        library.groups = savedGroups;
        config = savedConfig;
    }
}

// OK that would store nothing says why and leaves the dialog open; the key
// is not marked as assigned.
TEST_F(TrustedPage, AConfirmThatStoresNothingSaysWhyAndStaysOpen) {
    struct Case {
        const char* what;
        int32_t type;
        std::function<void()> set;
        const char* why;
    };
    const Case cases[] = {
        {"no group", 0, [&] { library.groups.clear(); }, assignment_text::kNoGroupChosen},
        {"no single key", 1, [&] { library.skcode = 0; }, assignment_text::kNoSingleKey},
        {"unknown key", 1, [&] { library.skcode = 0x99; }, assignment_text::kSingleKeyUnknown},
        {"no function", 2, [&] { library.media = -1; }, assignment_text::kNoFunction},
        {"empty combination", 3, [&] { library.function = 1; }, assignment_text::kCombinationEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto groups = library.groups;
        library.type = c.type;
        c.set();
        clicks = {"btnOK"};
        page->OpenKey(kEsc, "Esc");
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(notice, AssignmentText(c.why));
        EXPECT_FALSE(Button(kEsc).checked);
        EXPECT_TRUE(Button(kEsc).tip.isEmpty());
        EXPECT_TRUE(store.records.empty());
        EXPECT_FALSE(FileExists(store.filePath));
        library.groups = groups;
    }
}

// With the key functions off no key event reaches the dialog: the record
// switch and the single-key capture say so instead of waiting.
TEST_F(TrustedPage, WithTheKeyFunctionsOffRecordingAndCaptureExplain) {
    keyFunctionsOn = false;
    library.group = 0;
    choose = [&](MacroRecordDlg& d) {
        auto* record = In<QAbstractButton>(d, "chk_macro_record");
        record->click();
        EXPECT_FALSE(record->isChecked());
        EXPECT_FALSE(library.recording);
        EXPECT_EQ(d.NoticeText(), AssignmentText(assignment_text::kRecordNeedsKeyFunctions));
        EXPECT_EQ(In<QLabel>(d, "label_single_hint")->text(),
                  AssignmentText(assignment_text::kCaptureNeedsKeyFunctions));
        // The key is chosen from the list instead.
        In<QTabWidget>(d, "tab_macro_mode_selection")->setCurrentIndex(1);
        auto* chooser = In<QComboBox>(d, "cmb_single_key");
        ASSERT_NE(chooser, nullptr);
        chooser->setCurrentIndex(chooser->findText("ArrowLeft"));
        EXPECT_EQ(In<QLabel>(d, "edit_single_key")->text(), "ArrowLeft");
    };
    clicks = {"btnOK"};
    page->OpenKey(kEsc, "Esc");
    const KeyAssignment* a = FindKeyAssignment(store, kEsc);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->actions, (std::vector<KeyAction>{{0x25, 0, 0, ""}}));
    EXPECT_EQ(a->group, "ArrowLeft");

    // With them on, the switch records.
    keyFunctionsOn = true;
    choose = [&](MacroRecordDlg& d) {
        In<QTabWidget>(d, "tab_macro_mode_selection")->setCurrentIndex(0);
        In<QAbstractButton>(d, "chk_macro_record")->click();
        EXPECT_TRUE(library.recording);
        In<QAbstractButton>(d, "chk_macro_record")->click();
    };
    clicks = {"btnCancel"};
    page->OpenKey(kEsc, "Esc");
}

class Host : public IHostServices {
  public:
    void SendKeyStroke(uint8_t vk, uint32_t, uint32_t flags, uint32_t) override {
        log.push_back(std::string((flags & KEYEVENTF_KEYUP) ? "up " : "down ") +
                      std::to_string(vk));
    }
    void OpenPath(const char*, const char*) override {}
    void LockWorkStation() override {}
    void Sleep(uint32_t ms) override { log.push_back("sleep " + std::to_string(ms)); }
    std::vector<std::string> log;
};

// A macro written by hand: keys chosen by name, a press-and-release pair, a
// changed action and a duplicate, then played on the host.
TEST_F(TrustedPage, ActionsWrittenByHandArePlayed) {
    library.groups.push_back(Group("Typed"));
    library.group = 2;
    library.repeat = 1;
    keyFunctionsOn = false;  // no recording possible: hands only
    KeyActionDraft shiftDown{0xA0, "ShiftLeft", 0, false, 20};
    KeyActionDraft aPair{0x41, "A", 0, true, 15};
    KeyActionDraft shiftUp{0xA0, "ShiftLeft", 1, false, 0};
    drafts = {shiftDown, aPair, shiftUp};
    clicks = {"item_add", "item_add", "item_add"};
    choose = [&](MacroRecordDlg& d) {
        // Without a selected action the first goes at the end; later ones after the new one.
        auto* list = In<QAbstractItemView>(d, "key_info");
        list->selectionModel()->clear();
    };
    page->OpenKey(kEsc, "Esc");
    ASSERT_EQ(editorStarts.size(), 3u);
    EXPECT_TRUE(editorStarts[0].second);  // adding offers the pair
    EXPECT_EQ(library.groups[2].actions, (std::vector<KeyAction>{{0xA0, 0, 20, "ShiftLeft"},
                                                                 {0x41, 0, 15, "A"},
                                                                 {0x41, 1, 15, "A"},
                                                                 {0xA0, 1, 0, "ShiftLeft"}}));

    // Change the A press into B, duplicate the B release... row by row.
    drafts = {KeyActionDraft{0x42, "B", 0, false, 15}, KeyActionDraft{0x42, "B", 1, false, 15}};
    editorStarts.clear();
    choose = [&](MacroRecordDlg& d) {
        auto* list = In<QAbstractItemView>(d, "key_info");
        auto select = [&](int row) {
            list->selectionModel()->setCurrentIndex(
                list->model()->index(row, 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        };
        select(1);
        In<QAbstractButton>(d, "item_edit")->click();
        select(2);
        In<QAbstractButton>(d, "item_edit")->click();
        select(0);
        In<QAbstractButton>(d, "item_duplicate")->click();
        // The list shows key names, the code is the last column.
        EXPECT_EQ(list->model()->index(1, 1).data().toString(), "ShiftLeft");
    };
    clicks = {"btnOK"};
    page->OpenKey(kEsc, "Esc");
    ASSERT_EQ(editorStarts.size(), 2u);
    EXPECT_FALSE(editorStarts[0].second);
    EXPECT_EQ(editorStarts[0].first.code, 0x41);
    EXPECT_EQ(editorStarts[0].first.delay, 15);
    const std::vector<KeyAction> typed = {{0xA0, 0, 20, "ShiftLeft"},
                                          {0xA0, 0, 20, "ShiftLeft"},
                                          {0x42, 0, 15, "B"},
                                          {0x42, 1, 15, "B"},
                                          {0xA0, 1, 0, "ShiftLeft"}};
    ASSERT_NE(FindKeyAssignment(store, kEsc), nullptr);
    EXPECT_EQ(FindKeyAssignment(store, kEsc)->actions, typed);

    std::mutex queueLock;
    Host host;
    FunctionKeyExecutor executor(
        {queueLock, nullptr, [] { return true; }, host, store, config, library});
    KBDLLHOOKSTRUCT event;
    event.vkCode = kEsc;
    int code = HC_ACTION;
    for (WPARAM message : {WPARAM(WM_KEYDOWN), WPARAM(WM_KEYUP)}) {
        WPARAM w = message;
        LPARAM l = HookLParam(&event);
        EXPECT_TRUE(executor.OnKeyboardHookEvent(&code, &w, &l));
    }
    while (executor.QueuedActionCount() > 0) executor.RunNextKeyAction();
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"down 160", "sleep 20", "down 160", "sleep 20", "down 66",
                                        "sleep 15", "up 66", "sleep 15", "up 160"}));
}

// The editor itself: the key by name from the list or by a click on the
// picture's copy, the state, the delay within its range.
TEST_F(TrustedPage, TheActionEditorChoosesKeysByNameOrOnThePicture) {
    KeyActionEditor editor(KeyActionDraft{0x74, "F5", 1, false, 70000}, true, &picture);
    EXPECT_EQ(editor.KeyList()->currentText(), "F5");
    EXPECT_EQ(editor.StateList()->currentIndex(), 1);
    EXPECT_EQ(editor.DelayBox()->value(), kMaxActionDelay);
    ASSERT_NE(editor.PictureCopy(), nullptr);
    // A click on the copy's Pad Enter (id 0x10D) chooses Pad Enter, code 0x0D.
    QTest::mouseClick(editor.PictureCopy(), Qt::LeftButton, {}, QPoint(105, 5));
    EXPECT_EQ(editor.KeyList()->currentText(), "Pad Enter");
    editor.StateList()->setCurrentIndex(2);
    const KeyActionDraft draft = editor.Draft();
    EXPECT_EQ(draft.code, 0x0D);
    EXPECT_EQ(draft.name, "Pad Enter");
    EXPECT_TRUE(draft.pressAndRelease);
    // Changing an action offers no pair.
    KeyActionEditor change(KeyActionDraft{0x41, "A", 0, false, 0}, false, nullptr);
    EXPECT_EQ(change.StateList()->count(), 2);
    EXPECT_EQ(change.PictureCopy(), nullptr);
}

// Deleting a group asks first, naming the keys assigned from it; Cancel is
// the default and keeps the group.
TEST_F(TrustedPage, DeletingAGroupAsksAndNamesItsKeys) {
    library.group = 0;
    Assign(0);  // Esc plays Copy
    KeyAssignment f1 = *FindKeyAssignment(store, kEsc);
    f1.code = 0x70;
    f1.name = "F1";
    UpsertKeyAssignment(store, f1);
    boxes.clear();
    answer = QMessageBox::Cancel;
    choose = [&](MacroRecordDlg& d) {
        In<QAbstractButton>(d, "groupDel")->click();
        EXPECT_EQ(library.groups.size(), 2u);
        answer = QMessageBox::Ok;
        In<QAbstractButton>(d, "groupDel")->click();
    };
    clicks = {"btnCancel"};
    page->OpenKey(0x41, "A");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, AssignmentText(assignment_text::kConfirmDeleteGroup).arg("Copy"));
    EXPECT_EQ(boxes[0].informativeText,
              AssignmentText(assignment_text::kGroupUsedBy).arg("Esc, F1"));
    EXPECT_EQ(boxes[0].defaultButton, QMessageBox::Cancel);
    ASSERT_EQ(library.groups.size(), 1u);
    EXPECT_EQ(library.groups[0].name, "Paste");
    // The stored copies keep working.
    EXPECT_EQ(FindKeyAssignment(store, kEsc)->actions.size(), 2u);
}

// The repeat and delay boxes are spin boxes with a range.
TEST_F(TrustedPage, RepeatAndDelayBoxesHaveARange) {
    library.repeat = 5000;
    library.mode = 1;
    library.delay = 25;
    MacroRecordDlg& d = Open();
    auto* repeat = d.findChild<QSpinBox*>("edit_macro_repeat_times_spin");
    auto* delay = d.findChild<QSpinBox*>("edit_macro_delay_time_spin");
    ASSERT_NE(repeat, nullptr);
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(repeat->maximum(), MacroRecordDlg::kMaxRepeat);
    EXPECT_EQ(delay->maximum(), kMaxActionDelay);
    EXPECT_EQ(delay->value(), 25);
    EXPECT_EQ(repeat->value(), MacroRecordDlg::kMaxRepeat);
    EXPECT_EQ(library.repeat, 5000);  // shown clamped, kept until changed
    repeat->setValue(2);
    EXPECT_EQ(library.repeat, 2);
    delay->stepUp();
    EXPECT_EQ(library.delay, 26);
}

}  // namespace
}  // namespace keylume::testing

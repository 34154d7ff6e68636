/*
 * Drives the key-assignment page through its macro dialog. The fixture wires the page's Context to
 * the test picture, key selection, store and library. It replaces the modal run with a script that
 * initialises the dialog, optionally runs `choose`, and clicks the button named by `button`. Each
 * test clicks a key and checks the stored records, the files on disk, and the key's checked state
 * and tip. The last test records a macro through FunctionKeyExecutor's keyboard hook and plays it
 * back through a logging IHostServices.
 */
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTimer>
#include <mutex>

#include "keys/FunctionKeyExecutor.h"
#include "keys/IHostServices.h"
#include "settings/KeyAssignmentStore.h"
#include "tests/ui_macro/MacroTestSupport.h"
#include "ui/main/KeyAssignmentPage.h"

namespace keylume::testing {
namespace {

constexpr int32_t kEsc = 0x1B;

class Page : public MacroDialogTest {
  protected:
    Page() {
        // The record file lives in the scratch folder, so tests can tell from its existence
        // whether a click saved anything.
        store.filePath = folder.File("record.xml");
        KeyAssignmentPage::Context c;
        c.picture = [this] { return &picture; };
        c.selectedKeys = &keys;
        c.isKeyboardOpen = [this] { return keyboardOpen; };
        // Each non-null dialog is counted so tests can tell whether a click opened one; a null
        // clears openDialog, which ClickKey expects after every click.
        c.setOpenDialog = [this](IKeyboardHookListener* d) {
            openDialog = d;
            if (d) ++dialogsOpened;
        };
        c.library = &library;
        c.store = &store;
        c.config = &config;
        c.resources = &resources;
        page = std::make_unique<KeyAssignmentPage>(c);
        // The user's part: opens the dialog, does `choose`, then clicks `button`.
        page->SetDialogRunner([this](MacroRecordDlg& d) {
            d.OnInitDialog();
            // While the dialog runs it must be registered as the open dialog, and exactly the
            // clicked key must be selected.
            EXPECT_EQ(openDialog, &d);
            EXPECT_EQ(keys.Size(), 1u);
            if (choose) choose(d);
            // A name that finds no button clicks nothing, and the dialog's current result is
            // returned as it is.
            auto* b = qobject_cast<QAbstractButton*>(d.FindChildWidget(button));
            if (b) b->click();
            return d.result();
        });
    }

    // A release on the key `id` of the picture.
    void ClickKey(int32_t id, const QString& name, int phase = kCoordButtonRelease) {
        // Whatever the outcome, a click returns 0 and leaves no open dialog and no selected keys.
        EXPECT_EQ(page->OnCoordButtonClick(id, name, phase, 0, 5, 5), 0);
        EXPECT_EQ(openDialog, nullptr);
        EXPECT_TRUE(keys.Empty());
    }

    CoordButton Button(int32_t id) {
        CoordButton b;
        // A key the picture does not know is recorded as a test failure, and a default button is
        // returned.
        EXPECT_TRUE(picture.GetButton(id, &b));
        return b;
    }

    KeyAssignmentStore store;
    bool keyboardOpen = true;
    IKeyboardHookListener* openDialog = nullptr;
    int dialogsOpened = 0;
    QString button = "btnOK";
    std::function<void(MacroRecordDlg&)> choose;
    std::unique_ptr<KeyAssignmentPage> page;
};

TEST_F(Page, OnlyAReleaseWithTheKeyboardOpenOpensTheDialog) {
    // A press never opens the dialog, and a release opens it only while the keyboard is open; the
    // one dialog that opens is cancelled.
    ClickKey(kEsc, "Esc", kCoordButtonPress);
    EXPECT_EQ(dialogsOpened, 0);
    keyboardOpen = false;
    ClickKey(kEsc, "Esc");
    EXPECT_EQ(dialogsOpened, 0);
    keyboardOpen = true;
    button = "btnCancel";
    ClickKey(kEsc, "Esc");
    EXPECT_EQ(dialogsOpened, 1);
}

TEST_F(Page, ConfirmingAMacro) {
    // Group 1 is chosen with repeat 2. The record copies that group's name and actions, the tip
    // becomes "Esc : Copy", the saved file reloads to equal records, and the library file is saved
    // too.
    library.groups = {Group("x"),
                      Group("Copy", {{17, 0, 5, "CtrlLeft"}, {67, 0, 5, "C"}, {67, 1, 0, "C"}})};
    library.group = 1;
    library.repeat = 2;
    ClickKey(kEsc, "Esc");
    ASSERT_EQ(store.records.size(), 1u);
    const KeyAssignment& a = store.records[0];
    EXPECT_EQ(a.code, kEsc);
    EXPECT_EQ(a.type, 0);
    EXPECT_EQ(a.repeat, 2);
    EXPECT_EQ(a.name, "Esc");
    EXPECT_EQ(a.group, "Copy");
    EXPECT_EQ(a.actions, library.groups[1].actions);
    EXPECT_TRUE(Button(kEsc).checked);
    EXPECT_EQ(Button(kEsc).tip, "Esc : Copy");
    KeyAssignmentStore reloaded;
    ASSERT_TRUE(LoadKeyAssignments(reloaded, store.filePath));
    EXPECT_EQ(reloaded.records, store.records);
    EXPECT_TRUE(FileExists(library.filePath));
}

TEST_F(Page, BuildsEachKindOfAssignment) {
    struct Case {
        const char* what;
        int32_t type, skcode, media, function;
        std::string group;
        std::vector<KeyAction> actions;
    };
    const Case cases[] = {
        {"single key", 1, 0x70, 0, 0, "F1", {{0x70, 0, 0, ""}}},
        {"extended single key", 1, 0x25, 0, 0, "ArrowLeft", {{0x25, 0, 0, ""}}},
        {"function", 2, 0, 1, 0, "Calculator", {{10001, 0, 0, ""}}},
        {"combination",
         3,
         0,
         0,
         0,
         "Copy",
         {{17, 1, 1, ""}, {67, 1, 11, ""}, {17, 0, 0, ""}, {67, 0, 10, ""}}},
    };
    for (const Case& c : cases) {
        library.type = c.type;
        library.skcode = c.skcode;
        library.media = c.media;
        library.function = c.function;
        // Type 1 makes one action from skcode, type 2 with media 1 makes the single 10001 action
        // named "Calculator", and type 3 with function 0 makes the four-step "Copy" sequence; each
        // expects repeat 0.
        const auto a = KeyAssignmentPage::BuildKeyAssignment(0x41, "A", library, config, &picture);
        ASSERT_TRUE(a) << c.what;
        EXPECT_EQ(a->type, c.type) << c.what;
        EXPECT_EQ(a->repeat, 0) << c.what;
        EXPECT_EQ(a->group, c.group) << c.what;
        EXPECT_EQ(a->actions, c.actions) << c.what;
    }
}

TEST_F(Page, ChoicesNamingNothingStoreNothing) {
    struct Case {
        const char* what;
        int32_t type, group, skcode, media, function;
    };
    const Case cases[] = {
        {"no group", 0, 0, 0, 0, 0},           {"negative group", 0, -1, 0, 0, 0},
        {"unknown key", 1, 0, 0x99, 0, 0},     {"function beyond", 2, 0, 0, 2, 0},
        {"negative function", 2, 0, 0, -1, 0}, {"combination without steps", 3, 0, 0, 0, 1},
        {"unknown type", 7, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        library.type = c.type;
        library.group = c.group;
        library.skcode = c.skcode;
        library.media = c.media;
        library.function = c.function;
        // Every case must build nothing: an out-of-range group, an unknown key, a function index
        // out of range, a combination with no steps, or an unknown type.
        EXPECT_FALSE(KeyAssignmentPage::BuildKeyAssignment(kEsc, "Esc", library, config, &picture))
            << c.what;
    }
    // OK is refused (the dialog says why and stays open): the key is not
    // marked, no record is written.
    choose = [](MacroRecordDlg& d) {
        // The tab control cannot show type 7; the dialog keeps it.
        EXPECT_EQ(qobject_cast<QTabWidget*>(d.FindChildWidget("tab_macro_mode_selection"))
                      ->currentIndex(),
                  0);
    };
    // The library still holds the loop's last case, type 7, so OK is refused.
    ClickKey(kEsc, "Esc");
    EXPECT_FALSE(Button(kEsc).checked);
    EXPECT_TRUE(Button(kEsc).tip.isEmpty());
    EXPECT_TRUE(store.records.empty());
    EXPECT_FALSE(FileExists(store.filePath));
}

TEST_F(Page, ConfirmingTwiceKeepsOneRecord) {
    library.type = 3;
    library.function = 0;
    // The first click stores the combination. The second click switches to tab 2 and uses media 0,
    // so "Play" replaces "Copy" in the same record, both in memory and in the reloaded file.
    ClickKey(kEsc, "Esc");
    // The dialog opens on the combination; the user picks the function tab.
    library.media = 0;
    choose = [](MacroRecordDlg& d) {
        qobject_cast<QTabWidget*>(d.FindChildWidget("tab_macro_mode_selection"))
            ->setCurrentIndex(2);
    };
    ClickKey(kEsc, "Esc");
    ASSERT_EQ(store.records.size(), 1u);
    EXPECT_EQ(store.records[0].group, "Play");
    KeyAssignmentStore reloaded;
    ASSERT_TRUE(LoadKeyAssignments(reloaded, store.filePath));
    EXPECT_EQ(reloaded.records.size(), 1u);
    EXPECT_EQ(Button(kEsc).tip, "Esc : Play");
}

TEST_F(Page, DeleteRemovesTheAssignment) {
    library.type = 2;
    ClickKey(0x70, "F1");
    ClickKey(kEsc, "Esc");
    button = "btnDelete";
    // The library file is removed first, so the later check shows that deleting does not write it.
    std::filesystem::remove(library.filePath);
    ClickKey(kEsc, "Esc");
    ASSERT_EQ(store.records.size(), 1u);
    EXPECT_EQ(store.records[0].code, 0x70);
    EXPECT_FALSE(Button(kEsc).checked);
    // With its assignment gone, the tip falls back to the bare key name.
    EXPECT_EQ(Button(kEsc).tip, "Esc");
    EXPECT_TRUE(Button(0x70).checked);
    EXPECT_FALSE(FileExists(library.filePath));  // deleting does not save the library

    // A key without an assignment: the file is rewritten unchanged.
    const std::string before = ReadText(store.filePath);
    std::filesystem::remove(store.filePath);
    ClickKey(kEsc, "Esc");
    EXPECT_EQ(ReadText(store.filePath), before);
}

TEST_F(Page, CancelChangesNothing) {
    library.type = 2;
    button = "btnCancel";
    ClickKey(kEsc, "Esc");
    EXPECT_TRUE(store.records.empty());
    EXPECT_FALSE(Button(kEsc).checked);
    EXPECT_FALSE(FileExists(store.filePath));
    EXPECT_FALSE(FileExists(library.filePath));
}

TEST_F(Page, KeyIdZeroOnlySavesTheLibrary) {
    library.type = 2;
    // Key id 0 gets no record, but the library is still saved, unlike with Cancel.
    ClickKey(0, "none");
    EXPECT_TRUE(store.records.empty());
    EXPECT_FALSE(FileExists(store.filePath));
    EXPECT_TRUE(FileExists(library.filePath));
}

TEST_F(Page, RunsTheDialogModally) {
    library.type = 2;
    page->SetDialogRunner([this](MacroRecordDlg& d) {
        // exec runs its own event loop, and the zero-delay timer clicks OK only once that loop is
        // running.
        QTimer::singleShot(
            0, &d, [&d] { qobject_cast<QAbstractButton*>(d.FindChildWidget("btnOK"))->click(); });
        const int result = d.exec();
        // The page clears the open dialog only after the runner returns, so it is still set here.
        EXPECT_EQ(openDialog, &d);
        return result;
    });
    ClickKey(kEsc, "Esc");
    EXPECT_EQ(store.records.size(), 1u);
}

// Strokes and waits as the desktop would get them.
struct RecordingServices : IHostServices {
    void SendKeyStroke(uint8_t vk, uint32_t, uint32_t flags, uint32_t extraInfo) override {
        // Every stroke must carry the marker of a synthesised stroke; the log keeps strokes and
        // waits in the order they arrive.
        EXPECT_EQ(extraInfo, kSynthesisedStrokeMarker);
        log.push_back(std::string((flags & KEYEVENTF_KEYUP) ? "up " : "down ") +
                      std::to_string(vk));
    }
    void OpenPath(const char*, const char*) override { log.push_back("open"); }
    void LockWorkStation() override { log.push_back("lock"); }
    void Sleep(uint32_t ms) override { log.push_back("sleep " + std::to_string(ms)); }
    std::vector<std::string> log;
};

TEST_F(Page, RecordedMacroPlaysOnTheHost) {
    std::mutex queueLock;
    RecordingServices services;
    // The executor shares the store, config and library with the page, so a record saved by the
    // page is what the key plays.
    FunctionKeyExecutor executor(
        {queueLock, nullptr, [] { return true; }, services, store, config, library});
    auto hook = [&](WPARAM message, uint32_t vk) {
        KBDLLHOOKSTRUCT event;
        event.vkCode = vk;
        int code = HC_ACTION;
        WPARAM w = message;
        LPARAM l = HookLParam(&event);
        // Each event goes straight to the executor's hook handler, and every call below expects it
        // to return true.
        return executor.OnKeyboardHookEvent(&code, &w, &l);
    };
    KeyAssignmentPage::Context c;
    c.picture = [this] { return &picture; };
    c.selectedKeys = &keys;
    c.isKeyboardOpen = [] { return true; };
    // The page hands its open dialog to the executor, so keys reaching the hook during recording
    // reach the dialog.
    c.setOpenDialog = [&](IKeyboardHookListener* d) { executor.SetKeyAssignmentDialog(d); };
    c.library = &library;
    c.store = &store;
    c.config = &config;
    c.resources = &resources;
    KeyAssignmentPage realPage(c);
    library.mode = 1;
    library.delay = 30;
    // Delay 30 and repeat 2 show up in the expected log as "sleep 30" entries and as two runs of
    // the sequence.
    library.repeat = 2;
    realPage.SetDialogRunner([&](MacroRecordDlg& d) {
        d.OnInitDialog();
        auto click = [&d](const char* name) {
            qobject_cast<QAbstractButton*>(d.FindChildWidget(name))->click();
        };
        // A new group is added and its row is selected and clicked, so it becomes the group that
        // recording fills.
        click("groupAdd");
        auto* groups = qobject_cast<QAbstractItemView*>(d.FindChildWidget("macro_group"));
        const QModelIndex row = groups->model()->index(0, 0);
        groups->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        emit groups->clicked(row);
        // Recording is toggled on, the A and B presses and releases pass through the hook, and it
        // is toggled off again.
        click("chk_macro_record");
        EXPECT_TRUE(hook(WM_KEYDOWN, 0x41));
        EXPECT_TRUE(hook(WM_KEYUP, 0x41));
        EXPECT_TRUE(hook(WM_KEYDOWN, 0x42));
        EXPECT_TRUE(hook(WM_KEYUP, 0x42));
        click("chk_macro_record");
        click("btnOK");
        return d.result();
    });
    EXPECT_EQ(realPage.OnCoordButtonClick(kEsc, "Esc", kCoordButtonRelease, 0, 0, 0), 0);
    ASSERT_EQ(store.records.size(), 1u);
    EXPECT_EQ(store.records[0].group, "Group 0");
    EXPECT_FALSE(library.recording);

    // The key itself now plays the macro twice, on its release.
    EXPECT_TRUE(hook(WM_KEYDOWN, kEsc));
    EXPECT_TRUE(hook(WM_KEYUP, kEsc));
    while (executor.QueuedActionCount() > 0) executor.RunNextKeyAction();
    // There is a wait between steps but none after the last step or between the two runs, so the
    // log has 14 entries.
    const std::vector<std::string> once = {"down 65", "sleep 30", "up 65", "sleep 30",
                                           "down 66", "sleep 30", "up 66"};
    std::vector<std::string> expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(services.log, expected);
}

}  // namespace
}  // namespace keylume::testing

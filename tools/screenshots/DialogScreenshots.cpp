// Renders the key assignment dialog in the states a user meets, in both
// interface languages, so that they can be looked at without a desktop:
// keylume-dialog-screenshots UIRES_FOLDER OUTPUT_FOLDER.
// States: opened on an assigned macro key (at the dialog's smallest size,
// with a delay-mode choice checked), a missing group, a refused OK, the key
// functions off on the single-key tab, the delay editor in the action list,
// the key action editor, the main window with the key-functions banner, and
// the overview of assigned keys.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "app/LayoutLoader.h"
#include "app/ResourceIndex.h"
#include "app/TranslatorManager.h"
#include "device/SimulatedKeyboard.h"
#include "settings/AppConfig.h"
#include "settings/KeyAssignmentStore.h"
#include "settings/LightingSettings.h"
#include "settings/MacroLibrary.h"
#include "settings/SideLightSettings.h"
#include "ui/macro/KeyActionEditor.h"
#include "ui/macro/MacroRecordDlg.h"
#include "ui/macro/SelectedKeyMap.h"
#include "ui/main/AssignmentOverview.h"
#include "ui/main/MainDlg.h"
#include "ui/widgets/CoordButtonImage.h"

using namespace keylume;

namespace {

// Pending events are handled first so layout and repaint reach the widget before it is grabbed.
// The result is printed, and false means the file was not written.
bool Save(QWidget& widget, const QString& path) {
    QApplication::processEvents();
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qUtf8Printable(path));
    return saved;
}

// The assignment carries its own copy of the group's actions and a repeat count of 2, so the
// dialog has stored actions to show even when the group is absent from the library.
KeyAssignment MacroAssignment(int32_t code, const char* name, const MacroGroup& group) {
    KeyAssignment a;
    a.code = code;
    a.type = static_cast<int32_t>(KeyAssignmentType::Macro);
    a.name = name;
    a.group = group.name;
    a.repeat = 2;
    a.actions = group.actions;
    return a;
}

// Does nothing when the child is missing or is not a button; the shot is then taken in the
// unchanged state.
void Click(MacroRecordDlg& d, const char* name) {
    if (auto* b = qobject_cast<QAbstractButton*>(d.FindChildWidget(name))) b->click();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: keylume-dialog-screenshots UIRES_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    ResourceIndex& resources = GetResourceIndex();
    // Everything below looks up layouts, pictures and translations in this index, so a load
    // failure exits 1 before any window is built.
    if (!resources.Load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "keylume-dialog-screenshots: %s\n",
                     qUtf8Printable(resources.ErrorString()));
        return 1;
    }
    RegisterProgramWidgetClasses();
    // The resolver uses the index loaded above, so it is installed only after a successful Load.
    CoordButtonImage::SetResourceResolver(
        [](const QString& name) { return GetResourceIndex().FilePath(name); });
    TranslatorManager translators(resources);
    SetTranslatorManager(&translators);

    // Every settings path points into this temporary folder, which is removed when data goes out
    // of scope at the end of main.
    QTemporaryDir data;
    const std::string folder = data.path().toStdString();
    LoadLightingSettings(GetLightingSettings(), folder + "/ledeffect.xml");
    LoadSideLightSettings(GetSideLightSettings(), folder + "/sidemodel.xml");
    MacroLibrary& library = GetMacroLibrary();
    library.filePath = folder + "/macro.xml";
    library.groups = {MacroGroup{"Greeting",
                                 {{0xA0, 0, 20, "ShiftLeft"},
                                  {0x48, 0, 15, "H"},
                                  {0x48, 1, 15, "H"},
                                  {0xA0, 1, 10, "ShiftLeft"},
                                  {0x49, 0, 15, "I"},
                                  {0x49, 1, 0, "I"}}},
                      MacroGroup{"Copy line", {{0x24, 0, 10, "Home"}, {0x24, 1, 10, "Home"}}}};
    library.mode = 1;
    library.delay = 15;
    KeyAssignmentStore& store = GetKeyAssignmentStore();
    store.filePath = folder + "/record.xml";
    // Q uses the library's first group. E uses "Old macro", which is not in library.groups; that
    // gives the missing-group shot. W (0x57) has no record at all.
    store.records = {MacroAssignment(0x51, "Q", library.groups[0]),
                     MacroAssignment(0x45, "E", MacroGroup{"Old macro", {{0x41, 0, 0, "A"}}})};

    AppConfig& config = GetAppConfig();
    config.vid = 0x4B4C;
    config.pid = 0x0001;
    config.usbInterface = 1;
    config.subdevice = 2;
    config.functionKeys = {{"Play/Pause", 0xB3, "", ""}, {"Calculator", 10001, "calc", ""}};
    config.keyCombos = {{"Copy", {{17, 0}, {67, 10}}}};
    SimulatedKeyboard keyboard(SimulatedKeyboardOptionsFor(config));
    CMainDlg window(MainDlgSetup{&keyboard, nullptr, {}});
    // Without a loaded layout nothing can be shown, so the tool exits 1 with no files written.
    if (!window.IsLayoutLoaded()) return 1;
    window.OnInitDialog();
    window.show();

    bool ok = true;
    SelectedKeyMap keys;
    // One dialog for `key`, prepared by `prepare`, grabbed as NAME-LANG.png.
    auto shoot = [&](const char* name, const char* lang, int32_t code, const char* key,
                     bool keyFunctionsOff, const std::function<void(MacroRecordDlg&)>& prepare) {
        // Clearing first means each dialog is opened for exactly one key.
        keys.Clear();
        keys.Insert(code, QString::fromLatin1(key));
        MacroRecordDlg dialog(library, window.KeyboardPicture(), keys, &window);
        dialog.SetStoredAssignment(FindKeyAssignment(store, code));
        dialog.SetKeyAssignments(&store);
        dialog.SetKeyFunctionsOff(keyFunctionsOff);
        // The smallest size the dialog can take: the labels must fit there.
        dialog.resize(dialog.minimumSizeHint());
        dialog.show();
        // prepare runs after show, so its clicks and selections act on the visible widgets.
        if (prepare) prepare(dialog);
        // Save is called before && ok, so every shot is still written after an earlier failure.
        ok = Save(dialog, out + QStringLiteral("/dialog-%1-%2.png").arg(name, lang)) && ok;
        // Ending with the cancel result closes the dialog without accepting what prepare changed.
        dialog.done(MacroRecordDlg::kResultCancel);
    };

    for (const char* lang : {"en", "cn"}) {
        const bool chinese = QLatin1String(lang) == QLatin1String("cn");
        window.SwitchUiLanguage(chinese);
        // Makes the second row of the key_info action list current and selected.
        shoot("assigned-macro", lang, 0x51, "Q", false, [](MacroRecordDlg& d) {
            auto* list = qobject_cast<QAbstractItemView*>(d.FindChildWidget("key_info"));
            if (list)
                list->selectionModel()->setCurrentIndex(
                    list->model()->index(1, 0),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        });
        shoot("missing-group", lang, 0x45, "E", false, nullptr);
        // Sets the library type to 1 and skcode to 0, moves to the second tab and clicks OK. The
        // type change remains in force for the later shots of this language until it is reset
        // below.
        shoot("refused-ok", lang, 0x57, "W", false, [&](MacroRecordDlg& d) {
            library.type = 1;
            library.skcode = 0;
            if (auto* tabs =
                    qobject_cast<QTabWidget*>(d.FindChildWidget("tab_macro_mode_selection")))
                tabs->setCurrentIndex(1);
            library.skcode = 0;
            Click(d, "btnOK");
        });
        // The same key and tab as the previous shot, but with key functions off.
        shoot("key-functions-off", lang, 0x57, "W", true, [](MacroRecordDlg& d) {
            if (auto* tabs =
                    qobject_cast<QTabWidget*>(d.FindChildWidget("tab_macro_mode_selection")))
                tabs->setCurrentIndex(1);
        });
        // On the first tab, clicks the no-delay choice, then opens the editor on the cell in row
        // 2, column 3 of the action list.
        shoot("delay-editor", lang, 0x51, "Q", false, [](MacroRecordDlg& d) {
            if (auto* tabs =
                    qobject_cast<QTabWidget*>(d.FindChildWidget("tab_macro_mode_selection")))
                tabs->setCurrentIndex(0);
            Click(d, "chk_macro_no_delay");
            auto* list = qobject_cast<QAbstractItemView*>(d.FindChildWidget("key_info"));
            if (list) list->edit(list->model()->index(2, 3));
        });
        // Puts type and mode back to their starting values, so the second language's shots begin
        // from the same library state.
        library.type = 0;
        library.mode = 1;

        // A stand-alone action editor for the H key, grabbed once per language.
        KeyActionEditor editor(KeyActionDraft{0x48, "H", 0, true, 15}, true,
                               window.KeyboardPicture(), &window);
        editor.show();
        ok = Save(editor, out + QStringLiteral("/action-editor-%1.png").arg(lang)) && ok;

        ok = Save(window, out + QStringLiteral("/mainwnd-keys-off-%1.png").arg(lang)) && ok;
        // Lists the store's two records; it is rebuilt for each language, so its texts follow the
        // language just switched to.
        AssignmentOverview overview(store, {}, &window);
        overview.show();
        ok = Save(overview, out + QStringLiteral("/overview-%1.png").arg(lang)) && ok;
    }
    window.DestroyWindow();
    // The global pointer is cleared before translators, a local, is destroyed at the end of main.
    SetTranslatorManager(nullptr);
    return ok ? 0 : 1;
}

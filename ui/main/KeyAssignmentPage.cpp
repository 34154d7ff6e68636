/*
 * Runs the key assignment dialog for one key and turns the macro library's choices into a stored
 * assignment. A click reaches OnCoordButtonClick, which calls OpenKey. OpenKey adds the key to the
 * shared selection, runs the dialog through runner_, then either confirms, removes or leaves the
 * key as it is. It clears the selection and reports the key through assignmentChanged.
 * BuildKeyAssignment is the one place that maps the library's type and chosen index to actions,
 * and Confirm stores the result and marks the picture. The library, store and config in ctx_ are
 * shared with the dialog, which edits them while it is open.
 */
#include "ui/main/KeyAssignmentPage.h"

#include <memory>

#include "app/TranslatorManager.h"
#include "keys/IKeyboardHookListener.h"
#include "settings/AppConfig.h"
#include "settings/KeyAssignmentStore.h"
#include "settings/MacroLibrary.h"
#include "ui/macro/AssignmentChoice.h"
#include "ui/macro/MacroRecordDlg.h"
#include "ui/macro/SelectedKeyMap.h"
#include "ui/widgets/CoordButtonImage.h"

namespace keylume {

namespace {

// True only when `index` is a valid position among `count` entries. A negative index is rejected
// before the cast, so it cannot turn into a huge unsigned value. For example, count 3 with index
// -1 gives false and index 2 gives true.
bool NamesIndex(size_t count, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < count;
}

// Passed to KeyAssignmentLabel so that the group part of the label is translated with an empty
// context.
std::string TranslatedGroup(const std::string& text) {
    return Translate(QString(), QString::fromStdString(text)).toStdString();
}

KeyAction SingleAction(int32_t code, int32_t state, int32_t delay) {
    KeyAction action;
    action.code = code;
    action.state = state;
    action.delay = delay;
    return action;
}

}  // namespace

// The default runner shows the dialog modally; SetDialogRunner can replace it. Null library, store
// and config are filled from the global instances, so the rest of the page can dereference them
// without checks.
KeyAssignmentPage::KeyAssignmentPage(Context context)
    : ctx_(std::move(context)), runner_([](MacroRecordDlg& dialog) { return dialog.exec(); }) {
    if (!ctx_.library) ctx_.library = &GetMacroLibrary();
    if (!ctx_.store) ctx_.store = &GetKeyAssignmentStore();
    if (!ctx_.config) ctx_.config = &GetAppConfig();
}

QString KeyAssignmentPage::AssignedKeyLabel(const KeyAssignment& assignment) {
    return QString::fromStdString(KeyAssignmentLabel(assignment, TranslatedGroup));
}

std::optional<KeyAssignment> KeyAssignmentPage::BuildKeyAssignment(
    int32_t id, const QString& name, const MacroLibrary& library, const AppConfig& config,
    const CoordButtonImage* picture) {
    // When a reason is given that nothing would be stored, no assignment is built.
    if (WhyNothingIsStored(library, config, picture)) return std::nullopt;
    KeyAssignment a;
    a.code = id;
    a.type = library.type;
    a.name = name.toStdString();
    // The library's type decides which index names the entry: group for a macro, skcode for a
    // single key, media into functionKeys, function into keyCombos. A type outside these cases
    // falls through to the final nullopt.
    switch (static_cast<KeyAssignmentType>(library.type)) {
        case KeyAssignmentType::Macro: {
            if (!NamesIndex(library.groups.size(), library.group)) return std::nullopt;
            const MacroGroup& group = library.groups[library.group];
            a.group = group.name;
            a.actions = group.actions;
            a.repeat = library.repeat;
            return a;
        }
        case KeyAssignmentType::SingleKey: {
            CoordButton key;
            if (!MacroRecordDlg::FindSingleKey(picture, library.skcode, &key)) return std::nullopt;
            a.group = key.name.toStdString();
            a.actions.push_back(SingleAction(library.skcode, kKeyStatePressed, 0));
            return a;
        }
        case KeyAssignmentType::Function: {
            if (!NamesIndex(config.functionKeys.size(), library.media)) return std::nullopt;
            const FunctionKeyEntry& entry = config.functionKeys[library.media];
            a.group = entry.name;
            a.actions.push_back(SingleAction(entry.code, kKeyStatePressed, 0));
            return a;
        }
        case KeyAssignmentType::Combination: {
            if (!NamesIndex(config.keyCombos.size(), library.function)) return std::nullopt;
            const KeyComboEntry& entry = config.keyCombos[library.function];
            if (entry.steps.empty()) return std::nullopt;
            a.group = entry.name;
            // Every key of the combination is released first, so that keys
            // the user still holds do not mix into it; then all are pressed.
            for (const KeyComboStep& step : entry.steps) {
                // Example: steps A with delay 10 and B with delay 0 give A released (11), B
                // released (1), A pressed (10), B pressed (0).
                a.actions.push_back(SingleAction(step.keyCode, kKeyStateReleased, step.delay + 1));
            }
            for (const KeyComboStep& step : entry.steps) {
                a.actions.push_back(SingleAction(step.keyCode, kKeyStatePressed, step.delay));
            }
            return a;
        }
    }
    return std::nullopt;
}

int KeyAssignmentPage::OnCoordButtonClick(int32_t id, QString name, int phase, uint32_t, int, int) {
    // The press phase is ignored; any other phase opens the dialog.
    if (phase == kCoordButtonPress) return 0;
    OpenKey(id, name);
    return 0;
}

bool KeyAssignmentPage::OpenKey(int32_t id, const QString& name) {
    // An empty isKeyboardOpen callback counts as the keyboard not being open.
    if (!ctx_.isKeyboardOpen || !ctx_.isKeyboardOpen()) return false;
    if (!ctx_.selectedKeys) return false;

    CoordButtonImage* picture = ctx_.picture ? ctx_.picture() : nullptr;
    // The key stays in the shared selection while the dialog runs and is cleared below, whatever
    // the result.
    ctx_.selectedKeys->Insert(id, name);
    auto dialog = std::make_unique<MacroRecordDlg>(*ctx_.library, picture, *ctx_.selectedKeys,
                                                   ctx_.parent, ctx_.config, ctx_.resources);
    // The dialog opens on what the key does now.
    dialog->SetStoredAssignment(FindKeyAssignment(*ctx_.store, id));
    dialog->SetKeyAssignments(ctx_.store);
    // With no keyFunctionsOn callback the functions count as on, so the dialog is not told they
    // are off.
    dialog->SetKeyFunctionsOff(ctx_.keyFunctionsOn && !ctx_.keyFunctionsOn());
    if (ctx_.setOpenDialog) ctx_.setOpenDialog(dialog.get());
    // Blocks until the dialog closes; any result other than OK or delete changes nothing.
    const int result = runner_(*dialog);

    if (result == MacroRecordDlg::kResultOk) {
        // Confirmed without a change: the key keeps its assignment as stored
        // (a macro keeps its copy even when its group was edited since).
        if (dialog->StoredAssignmentUnchanged())
            SaveMacroLibrary(*ctx_.library);
        else
            Confirm(id, name, picture);
    } else if (result == MacroRecordDlg::kResultDelete) {
        RemoveAssignment(id, picture);
    }

    // Key events stop going to the dialog before it goes.
    if (ctx_.setOpenDialog) ctx_.setOpenDialog(nullptr);
    dialog.reset();
    ctx_.selectedKeys->Clear();
    // Reported for every result, cancel included, and only after the dialog is destroyed.
    if (ctx_.assignmentChanged) ctx_.assignmentChanged(id);
    return true;
}

void KeyAssignmentPage::RemoveKey(int32_t id) {
    RemoveAssignment(id, ctx_.picture ? ctx_.picture() : nullptr);
    if (ctx_.assignmentChanged) ctx_.assignmentChanged(id);
}

void KeyAssignmentPage::Confirm(int32_t id, const QString& name, CoordButtonImage* picture) {
    // Key id 0 gets no assignment, but the library is still saved.
    if (id != 0) {
        // The key shows as assigned exactly when an assignment is stored (the
        // dialog does not confirm choices that store nothing).
        if (std::optional<KeyAssignment> a =
                BuildKeyAssignment(id, name, *ctx_.library, *ctx_.config, picture)) {
            if (picture) {
                picture->SetButtonChecked(id, true);
                picture->SetButtonTip(id, AssignedKeyLabel(*a));
            }
            UpsertKeyAssignment(*ctx_.store, *a);
            SaveKeyAssignments(*ctx_.store);
        }
    }
    // Saved whether or not an assignment was built, so the edits made in the dialog persist.
    SaveMacroLibrary(*ctx_.library);
}

void KeyAssignmentPage::RemoveAssignment(int32_t id, CoordButtonImage* picture) {
    // The store entry goes even without a picture. With a picture, the key's tooltip goes back to
    // its translated name and the key is unchecked.
    RemoveKeyAssignment(*ctx_.store, id);
    CoordButton key;
    if (picture && picture->GetButton(id, &key)) {
        picture->SetButtonTip(id, Translate(QString(), key.name));
        picture->SetButtonChecked(id, false);
    }
    SaveKeyAssignments(*ctx_.store);
}

}  // namespace keylume

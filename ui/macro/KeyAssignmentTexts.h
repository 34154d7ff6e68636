/*
 * Holds the source texts of the key-assignment interface as UTF-8 C strings in assignment_text,
 * grouped by where they are shown, and declares AssignmentText, which translates one of them under
 * kKeyAssignmentContext. A caller passes one of these constants and, for texts with %1, %2 or %3,
 * fills the placeholders with QString::arg after translation, so a translation has to keep every
 * placeholder it finds. kAll at the end names each constant once, so that all texts can be walked
 * in one loop.
 */
#pragma once

#include <QString>

namespace keylume {

// Translation context of the texts that make key assignment trustworthy: the
// dialog's notices, the hand-written key actions, the key-functions-off
// banner, the overview of assigned keys and the factory restore's question.
inline constexpr char kKeyAssignmentContext[] = "KeyAssignment";

// `source` in the interface language (the source text when untranslated).
QString AssignmentText(const char* source);

namespace assignment_text {
// Why a confirm stores nothing, and what an assigned key's stored entry lacks.
inline constexpr char kNoGroupChosen[] = "Choose the macro group this key is to play.";
// These reasons take no placeholder and are shown exactly as translated; kNoGroupChosen above also
// serves as the notice when an action is to be added with no group shown.
inline constexpr char kNoSingleKey[] = "Choose the key this key is to send.";
inline constexpr char kSingleKeyUnknown[] = "The chosen key is not on the keyboard picture.";
inline constexpr char kNoFunction[] = "Choose the function this key is to start.";
inline constexpr char kNoCombination[] = "Choose the key combination this key is to send.";
inline constexpr char kCombinationEmpty[] = "The chosen key combination has no keys.";
inline constexpr char kChooseKind[] = "Choose what this key is to do on one of the tabs.";
// Two string literals joined by the compiler into one source text, so a translation is looked up
// by the joined sentence, not by either half.
inline constexpr char kUnknownKind[] =
    "This key has an assignment of a kind this version does not know. It stays unless you "
    "choose another one.";
// One %1, filled with a name by arg after translation; the quotes around it belong to the text, so
// a translation must keep %1 for the name to appear.
inline constexpr char kGroupMissing[] =
    "The macro group \"%1\" that this key plays no longer exists. The key keeps playing its "
    "stored copy; choose a group to replace it.";
// Same shape as kGroupMissing: one %1 for the function's name.
inline constexpr char kFunctionMissing[] =
    "The function \"%1\" that this key starts is no longer in the configuration. The key keeps "
    "its stored copy; choose a function to replace it.";
// Same shape again: one %1 for the combination's name.
inline constexpr char kCombinationMissing[] =
    "The key combination \"%1\" that this key sends is no longer in the configuration. The key "
    "keeps its stored copy; choose a combination to replace it.";
// Key functions off, in the dialog.
inline constexpr char kRecordNeedsKeyFunctions[] =
    "Recording needs the key functions, which are off (see the main window). Add the actions "
    "by hand with \"Add action\".";
// Set as the text of the single-key page's hint label by the dialog's RetranslateOwnTexts, and
// only while the key functions are off.
inline constexpr char kCaptureNeedsKeyFunctions[] =
    "The key functions are off, so a key press cannot be captured: choose the key from the list.";
// The label of the key chooser row that the dialog inserts into the single-key page.
inline constexpr char kChooseKey[] = "Or choose the key:";
// Deleting a group.
inline constexpr char kConfirmDeleteGroup[] = "Delete the macro group \"%1\"?";
// %1 receives the assigned keys joined with ", ", each by its name or, for a key without one, by
// its code; shown as the details of the delete question.
inline constexpr char kGroupUsedBy[] =
    "Keys assigned from it: %1. They keep playing their stored copies.";
// The details text instead when no macro record names the group, or when the dialog has no
// assignment store.
inline constexpr char kGroupUsedByNone[] = "No key was assigned from it.";
// Hand-written key actions.
inline constexpr char kAddAction[] = "Add action";
// These button texts pair with the tips below in the dialog's kHandEditButtons; both are set again
// on a language change.
inline constexpr char kEditAction[] = "Change action";
inline constexpr char kDuplicateAction[] = "Duplicate";
inline constexpr char kAddActionTip[] = "Add a key action by hand after the selected one";
inline constexpr char kEditActionTip[] = "Change the key, state and delay of the selected action";
inline constexpr char kDuplicateActionTip[] = "Copy the selected action below it";
// The notice for changing or duplicating when no action row is selected.
inline constexpr char kSelectAction[] = "Select an action first.";
inline constexpr char kActionEditorTitle[] = "Key action";
inline constexpr char kActionKey[] = "Key";
inline constexpr char kActionState[] = "Action";
inline constexpr char kActionDelay[] = "Delay after it";
inline constexpr char kPickOnPicture[] = "Or click the key on the keyboard:";
inline constexpr char kPress[] = "Press";
inline constexpr char kRelease[] = "Release";
inline constexpr char kPressAndRelease[] = "Press and release";
inline constexpr char kOk[] = "OK";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kMilliseconds[] = " ms";
// The main window with the key functions off.
inline constexpr char kKeyFunctionsOff[] =
    "Key functions are off: assigned keys (marked) do nothing and macros cannot be recorded.";
// One placeholder, %1, inside the parentheses.
inline constexpr char kOffVirtualKeyboard[] = "Keylume cannot use /dev/uinput (%1).";
inline constexpr char kOffKeyboardNodes[] =
    "Keylume may not read the keyboards' input devices (/dev/input/event*).";
inline constexpr char kOffUnknown[] = "The keyboard hook could not be installed.";
inline constexpr char kOffFix[] =
    "To turn them on, add your user to the \"input\" group (sudo usermod -aG input $USER; with "
    "the udev rule 70-keylume.rules installed this covers /dev/uinput too), log in again and "
    "restart Keylume. This is opt-in: that group may read every keystroke.";
inline constexpr char kOffHowTo[] = "How to turn them on";
inline constexpr char kKeyFunctionsOffShort[] = "Key functions are off";
// Wraps another text: %1 comes first and the inactive note follows in parentheses.
inline constexpr char kInactiveTip[] = "%1 (inactive: key functions are off)";
// The overview of assigned keys.
inline constexpr char kOverviewButton[] = "Assigned keys";
inline constexpr char kOverviewTip[] = "Every assigned key and what it does";
inline constexpr char kOverviewTitle[] = "Assigned keys";
inline constexpr char kOverviewKey[] = "Key";
inline constexpr char kOverviewKind[] = "Kind";
inline constexpr char kOverviewDoes[] = "What it does";
inline constexpr char kOverviewOpen[] = "Open";
inline constexpr char kOverviewRemove[] = "Remove";
inline constexpr char kOverviewClose[] = "Close";
inline constexpr char kOverviewEmpty[] =
    "No key has an assignment yet: click a key on the keyboard.";
// %1 receives the key whose assignment would be removed.
inline constexpr char kConfirmRemove[] = "Remove the assignment of %1?";
inline constexpr char kKindMacro[] = "Macro";
inline constexpr char kKindSingleKey[] = "Single key";
inline constexpr char kKindFunction[] = "Function";
inline constexpr char kKindCombination[] = "Combination";
inline constexpr char kKindUnknown[] = "Unknown kind";
// Three placeholders, filled in order %1, %2, %3 by successive arg calls; a translation may move
// them but must keep all three.
inline constexpr char kDoesMacro[] = "plays %1 (%2 actions), %3 times";
inline constexpr char kDoesSingleKey[] = "sends %1";
inline constexpr char kDoesFunction[] = "starts %1";
// Its source text equals kDoesSingleKey's, and AssignmentText passes only context and source, so
// the two always get the same translation.
inline constexpr char kDoesCombination[] = "sends %1";
// The factory restore's question.
inline constexpr char kConfirmRestore[] =
    "Restore the factory settings? This resets the lighting to its defaults, removes every key "
    "assignment (with the macros, functions and combinations assigned to keys) and resets the "
    "macro editor's choices. All profiles are removed; one profile with the default lighting "
    "and no key assignments remains. The macro groups stay. This cannot be undone.";

// Each constant of this namespace once; a text left out of this list is missed by any loop over
// kAll, so a new constant belongs here too.
inline constexpr const char* kAll[] = {
    kNoGroupChosen,
    kNoSingleKey,
    kSingleKeyUnknown,
    kNoFunction,
    kNoCombination,
    kCombinationEmpty,
    kChooseKind,
    kUnknownKind,
    kGroupMissing,
    kFunctionMissing,
    kCombinationMissing,
    kRecordNeedsKeyFunctions,
    kCaptureNeedsKeyFunctions,
    kChooseKey,
    kConfirmDeleteGroup,
    kGroupUsedBy,
    kGroupUsedByNone,
    kAddAction,
    kEditAction,
    kDuplicateAction,
    kAddActionTip,
    kEditActionTip,
    kDuplicateActionTip,
    kSelectAction,
    kActionEditorTitle,
    kActionKey,
    kActionState,
    kActionDelay,
    kPickOnPicture,
    kPress,
    kRelease,
    kPressAndRelease,
    kOk,
    kCancel,
    kMilliseconds,
    kKeyFunctionsOff,
    kOffVirtualKeyboard,
    kOffKeyboardNodes,
    kOffUnknown,
    kOffFix,
    kInactiveTip,
    kOverviewButton,
    kOffHowTo,
    kKeyFunctionsOffShort,
    kOverviewTip,
    kOverviewTitle,
    kOverviewKey,
    kOverviewKind,
    kOverviewDoes,
    kOverviewOpen,
    kOverviewRemove,
    kOverviewClose,
    kOverviewEmpty,
    kConfirmRemove,
    kKindMacro,
    kKindSingleKey,
    kKindFunction,
    kKindCombination,
    kKindUnknown,
    kDoesMacro,
    kDoesSingleKey,
    kDoesFunction,
    kDoesCombination,
    kConfirmRestore,
};
}  // namespace assignment_text

}  // namespace keylume

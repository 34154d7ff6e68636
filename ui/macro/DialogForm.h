#pragma once

class QWidget;

namespace keylume {

class MacroRecordDlg;

// The key assignment dialog's form: a close button beside its own minimise
// and restore buttons that acts as Cancel, Esc as Cancel, F1 for the keyboard
// shortcuts, a size grip, focus marks, accessible names and descriptions, and
// the size and place the user left it at. `content` is its loaded layout.
void SetUpDialogForm(MacroRecordDlg& dialog, QWidget* content);

}  // namespace keylume

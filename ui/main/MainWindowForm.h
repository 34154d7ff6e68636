#pragma once

class QWidget;

namespace keylume {

class CMainDlg;

// The main window's form: resize edges for the frameless window, content
// that scrolls on a screen smaller than it, a minimum size that follows the
// content, the lighting controls' reflow, focus marks, accessible names and
// descriptions, Tab over every control, Ctrl+Q (quit) and F1 (keyboard
// shortcuts). Also hides the speed slider of the rhythm effect (page 3), whose
// position is never stored or sent, so that no control moves without effect.
// `root` is the window's loaded layout.
void SetUpMainWindowForm(CMainDlg& window, QWidget* root);

}  // namespace keylume

#pragma once

class QApplication;
class QWidget;

namespace keylume {

// One look for every surface of the program: the windows' own style sheets
// colour their content, and this gives the same dark colours to everything
// that is not part of a layout: message boxes, file dialogs, menus (also the
// tray menu), tooltips, and the parts of widgets the style sheets leave to the
// style. Without it a message box owned by a dialog inherits the dialog's light
// text colour on the style's light background.
void ApplyProgramLook(QApplication& app);

// Adds visible keyboard-focus marks to a window's style sheet (its own rules
// win over the application's, so the marks go into the window's sheet).
void AddFocusMarks(QWidget* window);

}  // namespace keylume

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <span>

#include "ui/form/AccessTexts.h"

class QWidget;

namespace keylume {

// Keyboard and screen-reader use of one window: every control of `root`
// (buttons, combo boxes, sliders, edits, lists, tabs, the keyboard picture)
// takes focus with Tab, shows a focus mark, and carries an accessible name and
// description in the interface language (from `entries`, by widget name;
// controls with a text of their own are named by it). The texts follow a
// change of language.
class WindowAccess : public QObject {
    Q_OBJECT
  public:
    WindowAccess(QWidget* window, QWidget* root, std::span<const AccessEntry> entries);

    // Sets focus policies, names and descriptions again (also on every
    // LanguageChange of the window).
    void Apply();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> window_;
    QPointer<QWidget> root_;
    std::span<const AccessEntry> entries_;
};

// Whether a widget is a control the user operates (and so must be reachable
// with Tab and carry an accessible name).
bool IsInteractiveControl(const QWidget* widget);

// Opens the list of keyboard shortcuts over `owner` (not modal; it closes
// with its OK button or Esc). Returns the box.
QWidget* ShowShortcutHelp(QWidget* owner);

}  // namespace keylume

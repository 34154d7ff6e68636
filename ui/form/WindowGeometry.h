#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <map>
#include <string>

class QWidget;

namespace keylume {

// Where a window was left: its normal (not maximised) rectangle, whether it
// was maximised, and the name of its screen.
struct WindowPlace {
    QRect normal;
    bool maximized = false;
    QString screen;
    bool operator==(const WindowPlace&) const = default;
};

// The small file beside the settings that keeps the windows' places and the
// last folder of the macro file dialogs (window.xml). It is none of the
// lighting, key or macro files, and losing it only costs the places:
//   <?xml version="1.0"?>
//   <window name="main" x="80" y="60" width="1100" height="660" maximized="0" screen="HDMI-1"/>
//   <folder macro="/home/user/macros"/>
// Written whole and atomically after a change; an unreadable file reads as
// empty.
struct WindowStateFile {
    std::map<QString, WindowPlace> windows;
    QString macroFolder;

    bool Load(const std::string& path);
    bool Save(const std::string& path) const;
};

// The program's window state and its file (no file: nothing is stored).
WindowStateFile& GetWindowState();
void SetWindowStatePath(const std::string& path);
const std::string& WindowStatePath();
// Writes GetWindowState() to its file when a path is set.
bool SaveWindowState();

// Where the macro import and export dialogs open: the folder used last when
// it still exists, else the user's home.
QString MacroFileStartFolder();
// Notes the folder of a chosen macro file for the next dialog.
void RememberMacroFileFolder(const QString& chosenFile);

// `wanted` moved and cut so that it lies inside `available`, never smaller
// than `minimum` unless the screen itself is smaller.
QRect FitToScreen(QRect wanted, QSize minimum, QRect available);

// A first place: `preferred` cut to nine tenths of the screen (and not below
// `minimum`), centred in `available`.
QRect DefaultPlace(QSize preferred, QSize minimum, QRect available);

// Gives a top-level window the place it was left at (or a first place that
// fits its screen) and remembers the place when the window is hidden or
// closed. `name` tells the windows apart in the file.
class WindowPlacement : public QObject {
    Q_OBJECT
  public:
    WindowPlacement(QWidget* window, QString name);

    // Sets the geometry before the window is shown; maximises it at its
    // first show when it was left maximised.
    void Restore();
    // Takes the current place into the state and writes the file when it changed.
    void Remember();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> window_;
    QString name_;
    bool maximizeOnShow_ = false;
};

}  // namespace keylume

/*
 * Keeps window places and the last macro folder in one XML file, using a single process-wide state
 * and its path. `SetWindowStatePath` loads that state and must come before any `Restore`, or
 * windows open at default places. `WindowPlacement` sets a window's geometry in `Restore`. It
 * writes the place back on hide or close, but only when the place changed. `FitToScreen` and
 * `DefaultPlace` keep every computed rectangle inside the chosen screen's available area.
 */
#include "ui/form/WindowGeometry.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <pugixml.hpp>

#include "settings/SettingsXml.h"
#include "settings/XmlNumbers.h"

namespace keylume {

namespace {

int SignedAttribute(const pugi::xml_node& node, const char* name) {
    return ReadSigned32(node.attribute(name).value());
}

// First screen with this name, or null when no current screen has it.
QScreen* ScreenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name) return screen;
    return nullptr;
}

}  // namespace

// Clears both members first, so a file that fails to parse leaves an empty state and returns
// false.
bool WindowStateFile::Load(const std::string& path) {
    windows.clear();
    macroFolder.clear();
    pugi::xml_document document;
    if (!ParseSettingsFile(document, path, pugi::encoding_utf8)) return false;
    // A later window element with the same name replaces an earlier one.
    for (pugi::xml_node node = document.child("window"); node; node = node.next_sibling("window")) {
        WindowPlace place;
        place.normal = QRect(SignedAttribute(node, "x"), SignedAttribute(node, "y"),
                             SignedAttribute(node, "width"), SignedAttribute(node, "height"));
        place.maximized = SignedAttribute(node, "maximized") != 0;
        place.screen = QString::fromUtf8(node.attribute("screen").value());
        // A rectangle without area is no place.
        if (place.normal.width() > 0 && place.normal.height() > 0)
            windows[QString::fromUtf8(node.attribute("name").value())] = place;
    }
    // A missing folder element gives an empty folder.
    macroFolder = QString::fromUtf8(document.child("folder").attribute("macro").value());
    return true;
}

bool WindowStateFile::Save(const std::string& path) const {
    pugi::xml_document document;
    for (const auto& [name, place] : windows) {
        pugi::xml_node node = document.append_child("window");
        AppendText(node, "name", name.toStdString());
        AppendSigned(node, "x", place.normal.x());
        AppendSigned(node, "y", place.normal.y());
        AppendSigned(node, "width", place.normal.width());
        AppendSigned(node, "height", place.normal.height());
        AppendSigned(node, "maximized", place.maximized ? 1 : 0);
        AppendText(node, "screen", place.screen.toStdString());
    }
    // The folder element is written only when a folder is known, and reading a file without it
    // gives back the empty folder.
    if (!macroFolder.isEmpty()) {
        pugi::xml_node folder = document.append_child("folder");
        AppendText(folder, "macro", macroFolder.toStdString());
    }
    return SaveSettingsDocument(document, path);
}

namespace {
// Empty until `SetWindowStatePath` is called with a path; while empty, nothing is saved.
std::string& StatePath() {
    static std::string path;
    return path;
}
}  // namespace

WindowStateFile& GetWindowState() {
    static WindowStateFile state;
    return state;
}

// A failed load is ignored here; the state then stays empty.
void SetWindowStatePath(const std::string& path) {
    StatePath() = path;
    if (!path.empty()) GetWindowState().Load(path);
}

const std::string& WindowStatePath() {
    return StatePath();
}

bool SaveWindowState() {
    if (StatePath().empty()) return false;
    return GetWindowState().Save(StatePath());
}

// Falls back to the home folder when the remembered folder is unset or no longer a directory.
QString MacroFileStartFolder() {
    const QString last = GetWindowState().macroFolder;
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    return QDir::homePath();
}

// Writes the file only when the folder differs, so repeated choices from one folder cause no save.
void RememberMacroFileFolder(const QString& chosenFile) {
    if (chosenFile.isEmpty()) return;
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (folder == GetWindowState().macroFolder) return;
    GetWindowState().macroFolder = folder;
    SaveWindowState();
}

// The size is first capped at the available area, then raised to the minimum, which is itself
// capped at the available area. The position is then clamped. For example, wanted
// (1800,900,400,300) on an available area of 0,0,1920,1080 keeps 400x300 and moves to x =
// clamp(1800, 0, 1520) = 1520 and y = clamp(900, 0, 780) = 780. Because size never exceeds the
// available area, the clamp's upper bound is never below its lower bound.
QRect FitToScreen(QRect wanted, QSize minimum, QRect available) {
    if (available.isEmpty()) return wanted;
    QSize size = wanted.size().boundedTo(available.size());
    size = size.expandedTo(minimum.boundedTo(available.size()));
    const int x = std::clamp(wanted.x(), available.left(), available.right() + 1 - size.width());
    const int y = std::clamp(wanted.y(), available.top(), available.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}

QRect DefaultPlace(QSize preferred, QSize minimum, QRect available) {
    // Without a screen area the window goes to the origin at the larger of preferred and minimum.
    if (available.isEmpty()) return QRect(QPoint(0, 0), preferred.expandedTo(minimum));
    // Caps the default at 90% of the screen. For example, 1600x1000 preferred on 1920x1080 becomes
    // 1600x972, centred; the minimum still wins over this cap, though not over the full screen.
    const QSize most = (QSizeF(available.size()) * 0.9).toSize();
    QSize size = preferred.boundedTo(most).expandedTo(minimum.boundedTo(available.size()));
    QRect place(QPoint(0, 0), size);
    place.moveCenter(available.center());
    return FitToScreen(place, minimum, available);
}

// Parented to the window, so it is deleted with it; `window_` turns null if the window goes first.
WindowPlacement::WindowPlacement(QWidget* window, QString name)
    : QObject(window), window_(window), name_(std::move(name)) {
    window->installEventFilter(this);
}

void WindowPlacement::Restore() {
    if (!window_) return;
    const auto& windows = GetWindowState().windows;
    const auto stored = windows.find(name_);
    QScreen* screen = nullptr;
    // The screen is chosen in this order: a visible parent's screen, the stored screen by name,
    // the screen under the stored centre, the screen under the current centre, then the primary
    // screen.
    if (window_->parentWidget() && window_->parentWidget()->isVisible())
        screen = window_->parentWidget()->screen();
    if (!screen && stored != windows.end()) {
        screen = ScreenNamed(stored->second.screen);
        if (!screen) screen = QGuiApplication::screenAt(stored->second.normal.center());
    }
    if (!screen) screen = QGuiApplication::screenAt(window_->geometry().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    // With no screen at all the area is empty, and `FitToScreen` then leaves the place unchanged.
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QSize minimum = window_->minimumSize().expandedTo(window_->minimumSizeHint());
    QRect place;
    QWidget* parent = window_->parentWidget() ? window_->parentWidget()->window() : nullptr;
    if (parent && parent->isVisible()) {
        // A dialog opens over its parent, at the size it was left at.
        const QSize size = stored != windows.end() ? stored->second.normal.size() : window_->size();
        // Over a visible parent, a stored maximized flag is not applied.
        place = QRect(QPoint(0, 0), size.boundedTo(available.size()));
        place.moveCenter(parent->geometry().center());
        place = FitToScreen(place, minimum, available);
    } else if (stored != windows.end()) {
        place = FitToScreen(stored->second.normal, minimum, available);
        // The flag is acted on at the next Show, since maximizing before the window is shown would
        // be lost.
        maximizeOnShow_ = stored->second.maximized;
    } else {
        place = DefaultPlace(window_->size(), minimum, available);
    }
    window_->setGeometry(place);
}

void WindowPlacement::Remember() {
    if (!window_) return;
    WindowPlace place;
    place.maximized = window_->isMaximized();
    // When maximized, the normal geometry is stored, so leaving the maximized state later gives
    // back the earlier size.
    place.normal = place.maximized ? window_->normalGeometry() : window_->geometry();
    if (place.normal.isEmpty()) return;
    if (QScreen* screen = window_->screen()) place.screen = screen->name();
    WindowPlace& entry = GetWindowState().windows[name_];
    // Needs `WindowPlace` equality; an unchanged place causes no file write.
    if (entry == place) return;
    entry = place;
    SaveWindowState();
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        // The flag is cleared first, so only the first Show maximizes. The queued call runs after
        // the show has finished.
        if (event->type() == QEvent::Show && maximizeOnShow_) {
            maximizeOnShow_ = false;
            QMetaObject::invokeMethod(window_.data(), &QWidget::showMaximized,
                                      Qt::QueuedConnection);
        } else if (event->type() == QEvent::Hide || event->type() == QEvent::Close) {
            // A minimised window keeps the place it had.
            if (!window_->isMinimized()) Remember();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace keylume

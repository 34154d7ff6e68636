#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QSystemTrayIcon;
class QWidget;

namespace keylume {

// Shows whether the keyboard is connected: a label in the window's footer,
// beside the firmware version, visible while the keyboard is missing, and a
// second line in the tray tooltip. Follows the language by itself.
class KeyboardPresence : public QObject {
    Q_OBJECT
  public:
    // `root` is the main window's layout; the label goes after its version
    // label, in the same row. Without a version label there is no label.
    explicit KeyboardPresence(QWidget* root, QObject* parent = nullptr);

    void SetConnected(bool connected);
    bool IsConnected() const { return connected_; }

    // The tray icon whose tooltip gets the second line; `baseTip` gives the
    // tooltip's first line in the current language.
    void SetTray(QSystemTrayIcon* tray, std::function<QString()> baseTip);
    // The tray tooltip: `base`, and while the keyboard is missing a line saying so.
    QString TrayTip(const QString& base) const;
    // The label, null when the layout has no place for it.
    QLabel* Label() const;

  private:
    void Update();

    QPointer<QLabel> label_;
    QPointer<QSystemTrayIcon> tray_;
    std::function<QString()> baseTip_;
    bool connected_ = true;
};

}  // namespace keylume

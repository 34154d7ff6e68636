#pragma once

#include <QString>

namespace keylume {

// Starting with the desktop: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/keylume.desktop, that starts the utility hidden
// and keeping running without the keyboard: at a login the keyboard may come
// later (a dock, a KVM switch, a hub that powers up late).
class Autostart {
  public:
    explicit Autostart(QString xdgConfigHome, QString executable);

    QString EntryPath() const;
    bool IsEnabled() const;
    // Writes or removes the entry; false when that failed (the state is then
    // as before).
    bool SetEnabled(bool enabled);
    // The entry's text.
    QString EntryText() const;

  private:
    QString xdgConfigHome_;
    QString executable_;
};

}  // namespace keylume

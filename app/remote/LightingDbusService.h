#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "app/remote/ILightingRemote.h"

namespace keylume {

// The running utility's session-bus interface (see DbusNames.h): scripts set
// the main effect and the side light, switch profiles, read the lighting and
// the keyboard's state, show, hide and quit the utility, and hear about changes.
class LightingDbusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.keylume.Keylume1")

  public:
    struct WindowActions {
        std::function<void()> show;
        std::function<void()> hide;
        std::function<void()> quit;
    };

    LightingDbusService(ILightingRemote& remote, WindowActions actions, QObject* parent = nullptr);

    // Exports the object and takes the well-known name; false, with the bus's
    // reason in `error`, when either fails (another instance holds the name).
    bool Register(QDBusConnection connection, QString* error);
    void Unregister();

    // The lighting or the keyboard's connection may have changed: the signal
    // goes out once, after the current event, and only for a real change.
    void NotifyLightingChanged();
    void NotifyConnectionChanged(bool connected);
    // The active profile may have changed (another one, or its new name).
    void NotifyProfileChanged(const QString& name);

  public slots:
    // True when the change reached the keyboard; false when it is stored but
    // the keyboard was not reached. Invalid values give
    // org.freedesktop.DBus.Error.InvalidArgs and change nothing; a change that
    // could not be stored gives org.freedesktop.DBus.Error.Failed.
    Q_SCRIPTABLE bool SetEffect(int effect, const QVariantMap& options);
    Q_SCRIPTABLE bool SetSideLight(int mode, const QVariantMap& options);
    Q_SCRIPTABLE QVariantMap GetLighting();
    Q_SCRIPTABLE bool IsConnected();
    // (major << 8) | minor, -1 when unknown.
    Q_SCRIPTABLE int GetFirmwareVersion();
    // The profiles' names in order; the active one's name.
    Q_SCRIPTABLE QStringList GetProfiles();
    Q_SCRIPTABLE QString ActiveProfile();
    // Switches to the profile with this name, or with this number counted
    // from 1. True when the keyboard took its lighting, false when it was not
    // reached. An unknown profile gives InvalidArgs; a switch that could not
    // be stored gives Failed.
    Q_SCRIPTABLE bool SetProfile(const QString& profile);
    Q_SCRIPTABLE void Show();
    Q_SCRIPTABLE void Hide();
    Q_SCRIPTABLE void Quit();

  signals:
    Q_SCRIPTABLE void LightingChanged(const QVariantMap& lighting);
    Q_SCRIPTABLE void ConnectionChanged(bool connected);
    Q_SCRIPTABLE void ProfileChanged(const QString& name);

  private:
    bool RefuseInvalid(const QString& error);
    // The reply to a change; an error reply when it failed.
    bool Answer(ApplyResult result);
    void EmitLightingIfChanged();

    ILightingRemote& remote_;
    WindowActions actions_;
    QDBusConnection connection_{QString()};
    bool registered_ = false;
    bool lightingPending_ = false;
    std::optional<LightingState> lastLighting_;
    std::optional<bool> lastConnected_;
    std::optional<QString> lastProfile_;
};

}  // namespace keylume

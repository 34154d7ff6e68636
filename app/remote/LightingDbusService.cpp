/*
 * Exposes an ILightingRemote on the session bus and turns its ApplyResults into D-Bus replies.
 * Nothing is reachable until Register exports the object and takes the name. Register also records
 * the current lighting, connection and active profile, so the change signals that follow fire only
 * on a real difference. Change slots parse and check the request, apply it, queue a lighting
 * check, and answer through Answer; invalid input goes out as InvalidArgs through RefuseInvalid.
 * Lighting checks are merged into one zero-delay timer, which reads the lighting again and
 * compares it with lastLighting_.
 */
#include "app/remote/LightingDbusService.h"

#include <QDBusConnectionInterface>
#include <QTimer>

#include "app/remote/DbusNames.h"
#include "app/remote/LightingMap.h"
#include "settings/ProfileStore.h"

namespace keylume {

LightingDbusService::LightingDbusService(ILightingRemote& remote, WindowActions actions,
                                         QObject* parent)
    : QObject(parent), remote_(remote), actions_(std::move(actions)) {}

bool LightingDbusService::Register(QDBusConnection connection, QString* error) {
    if (!connection.isConnected()) {
        if (error) *error = connection.lastError().message();
        return false;
    }
    // The object is exported before the name is taken, so a client that sees the name owned can
    // call it at once.
    if (!connection.registerObject(QString::fromLatin1(kDbusObjectPath), this,
                                   QDBusConnection::ExportScriptableContents)) {
        if (error) *error = QStringLiteral("the object path is taken");
        return false;
    }
    if (!connection.registerService(QString::fromLatin1(kDbusServiceName))) {
        if (error) *error = connection.lastError().message();
        // Undoing the export keeps a failed Register from leaving the object on the connection.
        connection.unregisterObject(QString::fromLatin1(kDbusObjectPath));
        return false;
    }
    connection_ = connection;
    registered_ = true;
    // Seeding the last-known values here means the first Notify call emits only when the state
    // differs from what it was at registration.
    lastLighting_ = remote_.Lighting();
    lastConnected_ = remote_.IsKeyboardConnected();
    const ProfileList profiles = remote_.Profiles();
    // An out-of-range active index leaves lastProfile_ empty, so the first profile notification
    // then always emits.
    if (profiles.active >= 0 && profiles.active < static_cast<int>(profiles.names.size()))
        lastProfile_ = QString::fromStdString(profiles.names[profiles.active]);
    return true;
}

void LightingDbusService::Unregister() {
    if (!registered_) return;
    connection_.unregisterService(QString::fromLatin1(kDbusServiceName));
    connection_.unregisterObject(QString::fromLatin1(kDbusObjectPath));
    registered_ = false;
}

bool LightingDbusService::RefuseInvalid(const QString& error) {
    // When called directly from C++ rather than over the bus, this only returns false.
    if (calledFromDBus()) sendErrorReply(QString::fromLatin1(kDbusInvalidArgsError), error);
    return false;
}

bool LightingDbusService::Answer(ApplyResult result) {
    // After sendErrorReply the slot's return value is not sent, so a failed change reaches the
    // client as an error; Stored answers false.
    if (result == ApplyResult::Failed && calledFromDBus())
        sendErrorReply(QString::fromLatin1(kDbusFailedError),
                       QString::fromStdString(remote_.Failure()));
    return result == ApplyResult::Sent;
}

bool LightingDbusService::SetEffect(int effect, const QVariantMap& options) {
    QString error;
    const auto request = EffectRequestFromMap(effect, options, &error);
    if (!request) return RefuseInvalid(error);
    // Parsing checks only keys and types, and CheckEffectRequest checks the values. Either failure
    // returns before the remote is touched.
    if (const auto invalid = CheckEffectRequest(*request))
        return RefuseInvalid(QString::fromStdString(*invalid));
    const ApplyResult result = remote_.ApplyEffect(*request);
    // The check is queued even after Failed; a signal goes out only if the lighting really
    // differs.
    NotifyLightingChanged();
    return Answer(result);
}

bool LightingDbusService::SetSideLight(int mode, const QVariantMap& options) {
    QString error;
    const auto request = SideRequestFromMap(mode, options, &error);
    if (!request) return RefuseInvalid(error);
    if (const auto invalid = CheckSideRequest(*request))
        return RefuseInvalid(QString::fromStdString(*invalid));
    const ApplyResult result = remote_.ApplySide(*request);
    NotifyLightingChanged();
    return Answer(result);
}

QStringList LightingDbusService::GetProfiles() {
    QStringList names;
    // A question that got no answer gives an empty list, which looks the same as having no
    // profiles.
    for (const std::string& name : remote_.Profiles().names) names << QString::fromStdString(name);
    return names;
}

QString LightingDbusService::ActiveProfile() {
    const ProfileList profiles = remote_.Profiles();
    if (profiles.active < 0 || profiles.active >= static_cast<int>(profiles.names.size()))
        return {};
    return QString::fromStdString(profiles.names[profiles.active]);
}

bool LightingDbusService::SetProfile(const QString& profile) {
    const ProfileList profiles = remote_.Profiles();
    // The list is read before the switch, so ProfileChanged carries the name that was matched.
    const auto index = FindProfile(profiles.names, profile.toStdString());
    if (!index) return RefuseInvalid(QStringLiteral("there is no profile \"%1\"").arg(profile));
    const ApplyResult result = remote_.ApplyProfile(*index);
    // Stored also announces the profile, because the switch was saved even though the keyboard was
    // not reached.
    if (result != ApplyResult::Failed)
        NotifyProfileChanged(QString::fromStdString(profiles.names[*index]));
    NotifyLightingChanged();
    return Answer(result);
}

QVariantMap LightingDbusService::GetLighting() {
    return LightingToMap(remote_.Lighting());
}

bool LightingDbusService::IsConnected() {
    return remote_.IsKeyboardConnected();
}

int LightingDbusService::GetFirmwareVersion() {
    return remote_.FirmwareVersion();
}

void LightingDbusService::Show() {
    if (actions_.show) actions_.show();
}

void LightingDbusService::Hide() {
    if (actions_.hide) actions_.hide();
}

void LightingDbusService::Quit() {
    // After the reply has gone out.
    if (actions_.quit) QTimer::singleShot(0, this, [this] { actions_.quit(); });
}

void LightingDbusService::NotifyLightingChanged() {
    // Further notifications in the same event-loop turn are dropped; the pending timer reads the
    // newest state anyway.
    if (lightingPending_) return;
    lightingPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before reading, so a notification raised while emitting schedules a
        // fresh check.
        lightingPending_ = false;
        EmitLightingIfChanged();
    });
}

void LightingDbusService::EmitLightingIfChanged() {
    const LightingState now = remote_.Lighting();
    // Only a real difference emits: setting an effect to the settings it already has sends no
    // signal.
    if (lastLighting_ == now) return;
    lastLighting_ = now;
    emit LightingChanged(LightingToMap(now));
}

void LightingDbusService::NotifyConnectionChanged(bool connected) {
    // lastConnected_ starts out seeded by Register; compared with the optional, an unset value
    // always counts as a change.
    if (lastConnected_ == connected) return;
    lastConnected_ = connected;
    emit ConnectionChanged(connected);
}

void LightingDbusService::NotifyProfileChanged(const QString& name) {
    // An unset lastProfile_ never equals a name, so the first real name always emits.
    if (lastProfile_ == name) return;
    lastProfile_ = name;
    emit ProfileChanged(name);
}

}  // namespace keylume

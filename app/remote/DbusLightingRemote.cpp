/*
 * Client side of the session-bus interface. ConnectToRunningInstance builds a remote only when the
 * well-known name has an owner and the proxy is valid; each verb then makes one call, or two for
 * Profiles, through the owned QDBusInterface. Every reply's error passes through NoteCall, so
 * failure_ describes only the latest call. Changes go through ChangeResult, which turns a bool
 * reply into Sent or Stored and any error into Failed. Questions answer an empty or sentinel value
 * instead.
 */
#include "app/remote/DbusLightingRemote.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>

#include "app/remote/DbusNames.h"
#include "app/remote/LightingMap.h"

namespace keylume {
namespace {

// Appended only in ChangeResult, because a missing reply does not show whether the utility carried
// out the change.
constexpr char kChangeUnknown[] = "; whether the change was made is not known";

}  // namespace

std::unique_ptr<DbusLightingRemote> DbusLightingRemote::ConnectToRunningInstance(
    QDBusConnection connection) {
    // With no bus, or no bus-daemon interface, no instance can be found, so this returns null
    // rather than a failure.
    if (!connection.isConnected() || !connection.interface()) return nullptr;
    const QDBusReply<bool> owned =
        connection.interface()->isServiceRegistered(QString::fromLatin1(kDbusServiceName));
    // An invalid reply from the bus daemon is treated the same as a name with no owner.
    if (!owned.isValid() || !owned.value()) return nullptr;
    auto interface = std::make_unique<QDBusInterface>(
        QString::fromLatin1(kDbusServiceName), QString::fromLatin1(kDbusObjectPath),
        QString::fromLatin1(kDbusInterface), connection);
    if (!interface->isValid()) return nullptr;
    // Uses new rather than make_unique because the constructor is private.
    return std::unique_ptr<DbusLightingRemote>(new DbusLightingRemote(std::move(interface)));
}

DbusLightingRemote::DbusLightingRemote(std::unique_ptr<QDBusInterface> interface)
    : interface_(std::move(interface)) {}

DbusLightingRemote::~DbusLightingRemote() = default;

void DbusLightingRemote::NoteCall(const QDBusError& error) {
    if (!error.isValid()) {
        failure_.clear();
        return;
    }
    // Some errors carry only a name, so the name stands in as the reason when the message is
    // empty.
    const QString reason = error.message().isEmpty() ? error.name() : error.message();
    failure_ =
        QStringLiteral("no proper answer from the running utility (%1)").arg(reason).toStdString();
}

// NoteCall runs first, so a valid reply clears any reason left by an earlier call.
ApplyResult DbusLightingRemote::ChangeResult(const QDBusReply<bool>& reply) {
    NoteCall(reply.error());
    if (!reply.isValid()) {
        failure_ += kChangeUnknown;
        return ApplyResult::Failed;
    }
    // The service answers true when the keyboard took the change and false when it only stored it;
    // error replies never reach this line.
    return reply.value() ? ApplyResult::Sent : ApplyResult::Stored;
}

ApplyResult DbusLightingRemote::ApplyEffect(const EffectRequest& request) {
    return ChangeResult(
        interface_->call(QStringLiteral("SetEffect"), request.effect, EffectRequestToMap(request)));
}

ApplyResult DbusLightingRemote::ApplySide(const SideRequest& request) {
    return ChangeResult(
        interface_->call(QStringLiteral("SetSideLight"), request.mode, SideRequestToMap(request)));
}

ApplyResult DbusLightingRemote::ApplyProfile(int index) {
    // The service counts profiles from 1 and takes the number as a string, so index 0 is sent as
    // "1".
    return ChangeResult(interface_->call(QStringLiteral("SetProfile"), QString::number(index + 1)));
}

ProfileList DbusLightingRemote::Profiles() {
    const QDBusReply<QStringList> names = interface_->call(QStringLiteral("GetProfiles"));
    NoteCall(names.error());
    // If either call fails, the result is an empty list with active left at 0; empty names is how
    // callers tell that no answer came.
    if (!names.isValid()) return {};
    const QDBusReply<QString> active = interface_->call(QStringLiteral("ActiveProfile"));
    NoteCall(active.error());
    if (!active.isValid()) return {};
    ProfileList list;
    for (const QString& name : names.value()) list.names.push_back(name.toStdString());
    // indexOf gives -1 when the active name is not among the names, for example when the service
    // answered an empty active name.
    list.active = static_cast<int>(names.value().indexOf(active.value()));
    return list;
}

LightingState DbusLightingRemote::Lighting() {
    const QDBusReply<QVariantMap> reply = interface_->call(QStringLiteral("GetLighting"));
    NoteCall(reply.error());
    // A failed call answers a default LightingState, whose values then mean nothing (see
    // Failure()).
    return reply.isValid() ? LightingFromMap(reply.value()) : LightingState{};
}

bool DbusLightingRemote::IsKeyboardConnected() {
    const QDBusReply<bool> reply = interface_->call(QStringLiteral("IsConnected"));
    NoteCall(reply.error());
    return reply.isValid() && reply.value();
}

int32_t DbusLightingRemote::FirmwareVersion() {
    const QDBusReply<int> reply = interface_->call(QStringLiteral("GetFirmwareVersion"));
    NoteCall(reply.error());
    // -1 is the interface's value for an unknown version.
    return reply.isValid() ? reply.value() : -1;
}

}  // namespace keylume

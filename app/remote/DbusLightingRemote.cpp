#include "app/remote/DbusLightingRemote.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>

#include "app/remote/DbusNames.h"
#include "app/remote/LightingMap.h"

namespace keylume {

std::unique_ptr<DbusLightingRemote> DbusLightingRemote::ConnectToRunningInstance(
    QDBusConnection connection) {
    if (!connection.isConnected() || !connection.interface()) return nullptr;
    const QDBusReply<bool> owned =
        connection.interface()->isServiceRegistered(QString::fromLatin1(kDbusServiceName));
    if (!owned.isValid() || !owned.value()) return nullptr;
    auto interface = std::make_unique<QDBusInterface>(
        QString::fromLatin1(kDbusServiceName), QString::fromLatin1(kDbusObjectPath),
        QString::fromLatin1(kDbusInterface), connection);
    if (!interface->isValid()) return nullptr;
    return std::unique_ptr<DbusLightingRemote>(new DbusLightingRemote(std::move(interface)));
}

DbusLightingRemote::DbusLightingRemote(std::unique_ptr<QDBusInterface> interface)
    : interface_(std::move(interface)) {}

DbusLightingRemote::~DbusLightingRemote() = default;

bool DbusLightingRemote::ApplyEffect(const EffectRequest& request) {
    const QDBusReply<bool> reply = interface_->call(QStringLiteral("SetEffect"), request.effect,
                                                    EffectRequestToMap(request));
    return reply.isValid() && reply.value();
}

bool DbusLightingRemote::ApplySide(const SideRequest& request) {
    const QDBusReply<bool> reply = interface_->call(QStringLiteral("SetSideLight"), request.mode,
                                                    SideRequestToMap(request));
    return reply.isValid() && reply.value();
}

LightingState DbusLightingRemote::Lighting() {
    const QDBusReply<QVariantMap> reply = interface_->call(QStringLiteral("GetLighting"));
    return reply.isValid() ? LightingFromMap(reply.value()) : LightingState{};
}

bool DbusLightingRemote::IsKeyboardConnected() {
    const QDBusReply<bool> reply = interface_->call(QStringLiteral("IsConnected"));
    return reply.isValid() && reply.value();
}

int32_t DbusLightingRemote::FirmwareVersion() {
    const QDBusReply<int> reply = interface_->call(QStringLiteral("GetFirmwareVersion"));
    return reply.isValid() ? reply.value() : -1;
}

}  // namespace keylume

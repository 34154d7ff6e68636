#pragma once

#include <QDBusConnection>
#include <memory>

#include "app/remote/ILightingRemote.h"

class QDBusInterface;

namespace keylume {

// Forwards script requests to the running utility over the session bus.
class DbusLightingRemote : public ILightingRemote {
  public:
    // The running utility's interface, or null when none runs (no bus, or the
    // name has no owner).
    static std::unique_ptr<DbusLightingRemote> ConnectToRunningInstance(
        QDBusConnection connection = QDBusConnection::sessionBus());
    ~DbusLightingRemote() override;

    bool ApplyEffect(const EffectRequest& request) override;
    bool ApplySide(const SideRequest& request) override;
    LightingState Lighting() override;
    bool IsKeyboardConnected() override;
    int32_t FirmwareVersion() override;

  private:
    explicit DbusLightingRemote(std::unique_ptr<QDBusInterface> interface);
    std::unique_ptr<QDBusInterface> interface_;
};

}  // namespace keylume

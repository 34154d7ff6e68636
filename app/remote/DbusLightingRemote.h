#pragma once

#include <QDBusConnection>
#include <QDBusReply>
#include <memory>

#include "app/remote/ILightingRemote.h"

class QDBusInterface;
class QDBusError;

namespace keylume {

// Forwards script requests to the running utility over the session bus. A
// call that gets no proper reply is a failure (see Failure()), never taken
// for "the keyboard was not reached".
class DbusLightingRemote : public ILightingRemote {
  public:
    // The running utility's interface, or null when none runs (no bus, or the
    // name has no owner).
    static std::unique_ptr<DbusLightingRemote> ConnectToRunningInstance(
        QDBusConnection connection = QDBusConnection::sessionBus());
    ~DbusLightingRemote() override;

    ApplyResult ApplyEffect(const EffectRequest& request) override;
    ApplyResult ApplySide(const SideRequest& request) override;
    ApplyResult ApplyProfile(int index) override;
    LightingState Lighting() override;
    ProfileList Profiles() override;
    bool IsKeyboardConnected() override;
    int32_t FirmwareVersion() override;
    std::string Failure() const override { return failure_; }

  private:
    explicit DbusLightingRemote(std::unique_ptr<QDBusInterface> interface);
    // Notes the outcome of a call: `error` is valid when it failed.
    void NoteCall(const QDBusError& error);
    // The result of a change's reply: Failed, with the reason noted, when it
    // got no proper reply.
    ApplyResult ChangeResult(const QDBusReply<bool>& reply);

    std::unique_ptr<QDBusInterface> interface_;
    std::string failure_;
};

}  // namespace keylume

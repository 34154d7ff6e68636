#pragma once

#include <QObject>

#include "app/remote/ILightingRemote.h"
#include "app/remote/LightingDbusService.h"

namespace keylume {

class CMainDlg;

// Carries out script requests in the running utility the way a change in its
// window is carried out: the change goes into the lighting settings, the
// window selects the effect or mode, shows the stored values, writes the file
// and sends the report with the usual spacing.
class WindowLightingRemote : public ILightingRemote {
  public:
    explicit WindowLightingRemote(CMainDlg& window);

    ApplyResult ApplyEffect(const EffectRequest& request) override;
    ApplyResult ApplySide(const SideRequest& request) override;
    ApplyResult ApplyProfile(int index) override;
    LightingState Lighting() override;
    ProfileList Profiles() override;
    bool IsKeyboardConnected() override;
    int32_t FirmwareVersion() override;
    std::string Failure() const override { return failure_; }

  private:
    ApplyResult Outcome(bool saved, const std::string& file);

    CMainDlg& window_;
    std::string failure_;
};

// What Show, Hide and Quit do to `window`: show it in front, hide it (to the
// tray), and close it, which ends the utility.
LightingDbusService::WindowActions WindowActionsOf(CMainDlg& window);

// Makes `service` tell the bus about changes made in `window`: every change of
// the lighting widgets, the active profile, and the keyboard coming and going.
void ForwardWindowChanges(CMainDlg& window, LightingDbusService& service);

}  // namespace keylume

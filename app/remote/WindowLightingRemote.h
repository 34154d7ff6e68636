#pragma once

#include <QObject>

#include "app/remote/ILightingRemote.h"

namespace keylume {

class CMainDlg;
class LightingDbusService;

// Carries out script requests in the running utility the way a change in its
// window is carried out: the change goes into the lighting settings, the
// window selects the effect or mode, shows the stored values, writes the file
// and sends the report with the usual spacing.
class WindowLightingRemote : public ILightingRemote {
  public:
    explicit WindowLightingRemote(CMainDlg& window);

    bool ApplyEffect(const EffectRequest& request) override;
    bool ApplySide(const SideRequest& request) override;
    LightingState Lighting() override;
    bool IsKeyboardConnected() override;
    int32_t FirmwareVersion() override;

  private:
    CMainDlg& window_;
};

// Makes `service` tell the bus about changes made in `window`: every change of
// the lighting widgets, and the keyboard coming and going.
void ForwardWindowChanges(CMainDlg& window, LightingDbusService& service);

}  // namespace keylume

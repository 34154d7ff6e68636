#pragma once

#include <memory>

#include "app/remote/ILightingRemote.h"
#include "settings/AppConfig.h"
#include "settings/SettingsPaths.h"

namespace keylume {

class HidBackend;
class HidDevice;

// Carries out script requests when no instance of the utility runs: reads the
// lighting files, stores the change in them, opens the keyboard and sends the
// report. A running utility would do the same on its next start, so a change
// made while the keyboard is away is kept and applies later.
class DirectLightingRemote : public ILightingRemote {
  public:
    DirectLightingRemote(SettingsPaths paths, AppConfig config, HidBackend& backend);
    ~DirectLightingRemote() override;

    bool ApplyEffect(const EffectRequest& request) override;
    bool ApplySide(const SideRequest& request) override;
    LightingState Lighting() override;
    bool IsKeyboardConnected() override;
    int32_t FirmwareVersion() override;

  private:
    // Opens the keyboard once; true when it is open.
    bool OpenKeyboard();

    SettingsPaths paths_;
    AppConfig config_;
    HidBackend& backend_;
    std::unique_ptr<HidDevice> device_;
    bool openTried_ = false;
};

}  // namespace keylume

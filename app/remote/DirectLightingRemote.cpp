#include "app/remote/DirectLightingRemote.h"

#include "device/HidDevice.h"
#include "protocol/FirmwareCommands.h"
#include "protocol/LightingCommands.h"
#include "settings/SideLightSettings.h"

namespace keylume {

DirectLightingRemote::DirectLightingRemote(SettingsPaths paths, AppConfig config,
                                           HidBackend& backend)
    : paths_(std::move(paths)), config_(std::move(config)), backend_(backend) {}

DirectLightingRemote::~DirectLightingRemote() = default;

bool DirectLightingRemote::OpenKeyboard() {
    if (!openTried_) {
        openTried_ = true;
        device_ = std::make_unique<HidDevice>(backend_);
        device_->Open(MakeDeviceFilter(config_));
    }
    return device_->IsOpen();
}

bool DirectLightingRemote::ApplyEffect(const EffectRequest& request) {
    LightingSettings lighting;
    LoadLightingSettings(lighting, paths_.ledEffectXml);
    const EffectSettings stored = GetEffect(lighting, request.effect).value_or(EffectSettings{});
    SetEffect(lighting, request.effect, AppliedTo(stored, request));
    SelectEffect(lighting, request.effect);  // saves

    if (!OpenKeyboard()) return false;
    ProtocolContext context;
    context.device = device_.get();
    context.lighting = &lighting;
    const auto report = EffectReportFor(context, request.effect);
    return report && device_->SetFeature(report->data());
}

bool DirectLightingRemote::ApplySide(const SideRequest& request) {
    SideLightSettings side;
    LoadSideLightSettings(side, paths_.sideModelXml);
    if (request.level) {
        SideModeSettings mode = GetSideMode(side, request.mode).value_or(SideModeSettings{});
        mode.setLevel(static_cast<uint8_t>(*request.level));
        SetSideMode(side, request.mode, mode);
    }
    SelectSideMode(side, request.mode);  // saves

    if (!OpenKeyboard()) return false;
    ProtocolContext context;
    context.device = device_.get();
    context.sideLight = &side;
    const auto report = SideLightReportFor(context, request.mode);
    return report && device_->SetFeature(report->data());
}

LightingState DirectLightingRemote::Lighting() {
    LightingSettings lighting;
    LoadLightingSettings(lighting, paths_.ledEffectXml);
    SideLightSettings side;
    LoadSideLightSettings(side, paths_.sideModelXml);
    LightingState state;
    state.effect = GetSelectedEffect(lighting);
    state.effectSettings = GetEffect(lighting, -1).value_or(EffectSettings{});
    state.sideMode = GetSelectedSideMode(side);
    state.sideLevel = GetSideMode(side, -1).value_or(SideModeSettings{}).level();
    return state;
}

bool DirectLightingRemote::IsKeyboardConnected() {
    return OpenKeyboard();
}

int32_t DirectLightingRemote::FirmwareVersion() {
    if (!OpenKeyboard()) return -1;
    ProtocolContext context;
    context.device = device_.get();
    QueryFirmwareVersion(context);
    return context.firmwareVersion;
}

}  // namespace keylume

#include "app/remote/DirectLightingRemote.h"

#include <algorithm>
#include <mutex>

#include "app/remote/ReportTimeFile.h"
#include "device/HidDevice.h"
#include "device/NamedLock.h"
#include "protocol/FirmwareCommands.h"
#include "protocol/LightingCommands.h"
#include "protocol/PacedReport.h"
#include "settings/SettingsXml.h"
#include "settings/SideLightSettings.h"

namespace keylume {
namespace {

// Loading a file that does not parse writes the defaults over it; a question
// must not, so such a file is left alone and the defaults are answered.
bool Parses(const std::string& path) {
    pugi::xml_document document;
    return static_cast<bool>(ParseSettingsFile(document, path, pugi::encoding_utf8));
}

}  // namespace

NamedLock& DirectLightingLock() {
    return GetNamedLock("DirectLightingRemote");
}

DirectLightingRemote::DirectLightingRemote(SettingsPaths paths, AppConfig config,
                                           HidBackend& backend, NamedLock& lock, ReportClock clock)
    : paths_(std::move(paths)),
      config_(std::move(config)),
      backend_(backend),
      lock_(lock),
      clock_(std::move(clock)) {}

DirectLightingRemote::~DirectLightingRemote() = default;

bool DirectLightingRemote::OpenKeyboard() {
    if (!openTried_) {
        openTried_ = true;
        device_ = std::make_unique<HidDevice>(backend_);
        device_->Open(MakeDeviceFilter(config_));
        openedAt_ = clock_.now();
    }
    return device_->IsOpen();
}

bool DirectLightingRemote::Paced(std::chrono::milliseconds since,
                                 const std::function<bool()>& send) {
    // A time from the file ahead of the clock (left from before a restart)
    // still waits no longer than one spacing.
    WaitForReportSpacing(std::max(since, ReadReportTime(lock_.FilePath())), clock_.now,
                         clock_.sleep);
    const bool sent = send();
    WriteReportTime(lock_.FilePath(), clock_.now());
    return sent;
}

ApplyResult DirectLightingRemote::Send(const std::optional<Report>& report) {
    if (!report || !OpenKeyboard()) return ApplyResult::Stored;
    const bool sent = Paced(openedAt_, [&] { return device_->SetFeature(report->data()); });
    return sent ? ApplyResult::Sent : ApplyResult::Stored;
}

ApplyResult DirectLightingRemote::NotWritten(const std::string& path) {
    failure_ = path + " could not be written; nothing was changed";
    return ApplyResult::Failed;
}

ApplyResult DirectLightingRemote::ApplyEffect(const EffectRequest& request) {
    std::lock_guard hold(lock_);
    failure_.clear();
    LightingSettings lighting;
    LoadLightingSettings(lighting, paths_.ledEffectXml);
    const EffectSettings stored = GetEffect(lighting, request.effect).value_or(EffectSettings{});
    SetEffect(lighting, request.effect, AppliedTo(stored, request));
    if (!SelectEffect(lighting, request.effect)) return NotWritten(paths_.ledEffectXml);

    ProtocolContext context;
    context.lighting = &lighting;
    return Send(EffectReportFor(context, request.effect));
}

ApplyResult DirectLightingRemote::ApplySide(const SideRequest& request) {
    std::lock_guard hold(lock_);
    failure_.clear();
    SideLightSettings side;
    LoadSideLightSettings(side, paths_.sideModelXml);
    if (request.level) {
        SideModeSettings mode = GetSideMode(side, request.mode).value_or(SideModeSettings{});
        mode.setLevel(static_cast<uint8_t>(*request.level));
        SetSideMode(side, request.mode, mode);
    }
    if (!SelectSideMode(side, request.mode)) return NotWritten(paths_.sideModelXml);

    ProtocolContext context;
    context.sideLight = &side;
    return Send(SideLightReportFor(context, request.mode));
}

LightingState DirectLightingRemote::Lighting() {
    std::lock_guard hold(lock_);
    failure_.clear();
    LightingSettings lighting;
    if (Parses(paths_.ledEffectXml)) LoadLightingSettings(lighting, paths_.ledEffectXml);
    SideLightSettings side;
    if (Parses(paths_.sideModelXml)) LoadSideLightSettings(side, paths_.sideModelXml);
    LightingState state;
    state.effect = GetSelectedEffect(lighting);
    state.effectSettings = GetEffect(lighting, -1).value_or(EffectSettings{});
    state.sideMode = GetSelectedSideMode(side);
    state.sideLevel = GetSideMode(side, -1).value_or(SideModeSettings{}).level();
    return state;
}

bool DirectLightingRemote::IsKeyboardConnected() {
    std::lock_guard hold(lock_);
    failure_.clear();
    return OpenKeyboard();
}

int32_t DirectLightingRemote::FirmwareVersion() {
    std::lock_guard hold(lock_);
    failure_.clear();
    if (!OpenKeyboard()) return -1;
    ProtocolContext context;
    context.device = device_.get();
    // Asked right after opening, as the utility asks it; only another verb's
    // report just before is waited for.
    Paced(std::chrono::milliseconds(0), [&] { return QueryFirmwareVersion(context); });
    return context.firmwareVersion;
}

}  // namespace keylume

/*
 * Carries out script verbs without a running utility, working on the active profile's settings
 * files and on the keyboard directly. Every public verb holds the shared named lock for its whole
 * run and clears failure_ first, so Failure() speaks only of that call. A change loads the file,
 * alters it and stores it through the Select functions, and only then builds a report. Send opens
 * the keyboard lazily and passes the report through Paced. Paced waits out the spacing from both
 * the open time and the last report time kept in the lock's file, then records the new send time
 * there.
 */
#include "app/remote/DirectLightingRemote.h"

#include <algorithm>
#include <mutex>

#include "app/remote/ReportTimeFile.h"
#include "device/HidDevice.h"
#include "device/NamedLock.h"
#include "protocol/FirmwareCommands.h"
#include "protocol/LightingCommands.h"
#include "protocol/PacedReport.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsXml.h"
#include "settings/SideLightSettings.h"

namespace keylume {
namespace {

// Loading a file that does not parse writes the defaults over it; a question
// must not, so such a file is left alone and the defaults are answered.
bool Parses(const std::string& path) {
    // Parses into a throwaway document only to test the file; when this is true, the caller loads
    // the file again.
    pugi::xml_document document;
    return static_cast<bool>(ParseSettingsFile(document, path, pugi::encoding_utf8));
}

}  // namespace

NamedLock& DirectLightingLock() {
    // Every DirectLightingRemote built with the default lock argument shares this one lock.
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
    // Opening is tried once per object, even when it fails. Later calls only ask the same device
    // whether it is open.
    if (!openTried_) {
        openTried_ = true;
        device_ = std::make_unique<HidDevice>(backend_);
        device_->Open(MakeDeviceFilter(config_));
        // Send passes this time as `since`, so the first report waits out the spacing after
        // opening.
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
    // The time is written even when send failed, so the next verb still spaces itself from this
    // attempt.
    WriteReportTime(lock_.FilePath(), clock_.now());
    return sent;
}

ApplyResult DirectLightingRemote::Send(const std::optional<Report>& report) {
    // With no report, or no open keyboard, the result is Stored: the file is already written by
    // then.
    if (!report || !OpenKeyboard()) return ApplyResult::Stored;
    const bool sent = Paced(openedAt_, [&] { return device_->SetFeature(report->data()); });
    // A SetFeature that returns false is also Stored, not Failed.
    return sent ? ApplyResult::Sent : ApplyResult::Stored;
}

ApplyResult DirectLightingRemote::NotWritten(const std::string& path) {
    failure_ = path + " could not be written; nothing was changed";
    return ApplyResult::Failed;
}

SettingsPaths DirectLightingRemote::ActivePaths() const {
    ProfileStore profiles;
    // The profile list is read afresh on each call, so a switch made by another holder of the lock
    // is seen.
    LoadProfiles(profiles, paths_);
    return ActiveProfilePaths(profiles);
}

ApplyResult DirectLightingRemote::ApplyEffect(const EffectRequest& request) {
    std::lock_guard hold(lock_);
    failure_.clear();
    const SettingsPaths paths = ActivePaths();
    LightingSettings lighting;
    LoadLightingSettings(lighting, paths.ledEffectXml);
    // An effect with no stored settings starts from default EffectSettings before the request is
    // applied to it.
    const EffectSettings stored = GetEffect(lighting, request.effect).value_or(EffectSettings{});
    SetEffect(lighting, request.effect, AppliedTo(stored, request));
    // The file is stored before the keyboard is tried, so a Failed result here means no report was
    // sent.
    if (!SelectEffect(lighting, request.effect)) return NotWritten(paths.ledEffectXml);

    ProtocolContext context;
    context.lighting = &lighting;
    return Send(EffectReportFor(context, request.effect));
}

ApplyResult DirectLightingRemote::ApplySide(const SideRequest& request) {
    std::lock_guard hold(lock_);
    failure_.clear();
    const SettingsPaths paths = ActivePaths();
    SideLightSettings side;
    LoadSideLightSettings(side, paths.sideModelXml);
    // Without a level, only the mode is selected and its stored level is kept.
    if (request.level) {
        SideModeSettings mode = GetSideMode(side, request.mode).value_or(SideModeSettings{});
        // The narrowing cast relies on the request having been checked before it reaches this
        // interface.
        mode.setLevel(static_cast<uint8_t>(*request.level));
        SetSideMode(side, request.mode, mode);
    }
    if (!SelectSideMode(side, request.mode)) return NotWritten(paths.sideModelXml);

    ProtocolContext context;
    context.sideLight = &side;
    return Send(SideLightReportFor(context, request.mode));
}

ApplyResult DirectLightingRemote::ApplyProfile(int index) {
    std::lock_guard hold(lock_);
    failure_.clear();
    ProfileStore profiles;
    LoadProfiles(profiles, paths_);
    if (!SetActiveProfile(profiles, index)) {
        // SetActiveProfile's false has two causes, told apart by the index. An index out of range
        // names the profile counted from 1 (index 4 gives "there is no profile 5"). Otherwise the
        // profiles file could not be written.
        failure_ = index < 0 || index >= static_cast<int>(profiles.profiles.size())
                       ? "there is no profile " + std::to_string(index + 1)
                       : std::string(kProfilesFileName) +
                             " could not be written; nothing was "
                             "changed";
        return ApplyResult::Failed;
    }
    // The profile's lighting goes to the keyboard as the utility would send
    // it on a switch: the effect, then the side light, each spaced.
    const SettingsPaths paths = ActiveProfilePaths(profiles);
    LightingSettings lighting;
    LoadLightingSettings(lighting, paths.ledEffectXml);
    SideLightSettings side;
    LoadSideLightSettings(side, paths.sideModelXml);
    ProtocolContext context;
    context.lighting = &lighting;
    context.sideLight = &side;
    // The reports come from the new profile's files as loaded; nothing is written to them here.
    const ApplyResult effect = Send(EffectReportFor(context, GetSelectedEffect(lighting)));
    // Any result other than Sent stops here, so the side light is sent only after the effect was.
    // The active profile stays stored either way.
    if (effect != ApplyResult::Sent) return effect;
    return Send(SideLightReportFor(context, GetSelectedSideMode(side)));
}

ProfileList DirectLightingRemote::Profiles() {
    std::lock_guard hold(lock_);
    failure_.clear();
    ProfileStore profiles;
    LoadProfiles(profiles, paths_);
    return ProfileList{ProfileNames(profiles), ActiveProfileIndex(profiles)};
}

LightingState DirectLightingRemote::Lighting() {
    std::lock_guard hold(lock_);
    failure_.clear();
    const SettingsPaths paths = ActivePaths();
    LightingSettings lighting;
    // Only files that parse are loaded, so a question never rewrites a damaged file; an unparsable
    // file answers defaults.
    if (Parses(paths.ledEffectXml)) LoadLightingSettings(lighting, paths.ledEffectXml);
    SideLightSettings side;
    if (Parses(paths.sideModelXml)) LoadSideLightSettings(side, paths.sideModelXml);
    LightingState state;
    state.effect = GetSelectedEffect(lighting);
    // Missing settings for the effect or side mode answer defaults rather than a failure.
    state.effectSettings = GetEffect(lighting, -1).value_or(EffectSettings{});
    state.sideMode = GetSelectedSideMode(side);
    state.sideLevel = GetSideMode(side, -1).value_or(SideModeSettings{}).level();
    return state;
}

bool DirectLightingRemote::IsKeyboardConnected() {
    std::lock_guard hold(lock_);
    failure_.clear();
    // Connected means the one-time open succeeded; nothing is sent to the keyboard here.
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
    // The answer is whatever the query left in the context; Paced's return value is not used.
    return context.firmwareVersion;
}

}  // namespace keylume

#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/remote/ILightingRemote.h"
#include "protocol/ProtocolContext.h"
#include "protocol/Report.h"
#include "settings/AppConfig.h"
#include "settings/SettingsPaths.h"

namespace keylume {

class HidBackend;
class HidDevice;
class NamedLock;

// The clock reports are spaced by; tests pass their own.
struct ReportClock {
    std::function<std::chrono::milliseconds()> now = SteadyMilliseconds;
    std::function<void(std::chrono::milliseconds)> sleep = SleepMilliseconds;
};

// The lock that verbs acting without a running utility share, in every
// process of the user. Its file also keeps the time of the last report one of
// them sent (see ReportTimeFile.h).
NamedLock& DirectLightingLock();

// Carries out script requests when no instance of the utility runs: reads the
// lighting files, stores the change in them, opens the keyboard and sends the
// report, always in the files of the active profile (ProfileStore.h). A
// running utility would do the same on its next start, so a change
// made while the keyboard is away is kept and applies later.
//
// Each change holds `lock` from reading the file to sending the report, so
// two verbs at once cannot lose one another's change, and keeps the report
// spacing after the keyboard is opened and after the previous verb's report.
// Questions (Lighting) read the files and never write them.
class DirectLightingRemote : public ILightingRemote {
  public:
    DirectLightingRemote(SettingsPaths paths, AppConfig config, HidBackend& backend,
                         NamedLock& lock = DirectLightingLock(), ReportClock clock = {});
    ~DirectLightingRemote() override;

    ApplyResult ApplyEffect(const EffectRequest& request) override;
    ApplyResult ApplySide(const SideRequest& request) override;
    ApplyResult ApplyProfile(int index) override;
    LightingState Lighting() override;
    ProfileList Profiles() override;
    bool IsKeyboardConnected() override;
    int32_t FirmwareVersion() override;
    std::string Failure() const override { return failure_; }

  private:
    // Opens the keyboard once; true when it is open.
    bool OpenKeyboard();
    // Waits until the report spacing has passed since `since` and since the
    // previous verb's report; then `send`, and notes the time for the next
    // verb. Call with the lock held and the keyboard open.
    bool Paced(std::chrono::milliseconds since, const std::function<bool()>& send);
    ApplyResult Send(const std::optional<Report>& report);
    ApplyResult NotWritten(const std::string& path);
    // The settings files of the active profile. Call with the lock held.
    SettingsPaths ActivePaths() const;

    SettingsPaths paths_;
    AppConfig config_;
    HidBackend& backend_;
    NamedLock& lock_;
    ReportClock clock_;
    std::unique_ptr<HidDevice> device_;
    bool openTried_ = false;
    std::chrono::milliseconds openedAt_{0};
    std::string failure_;
};

}  // namespace keylume

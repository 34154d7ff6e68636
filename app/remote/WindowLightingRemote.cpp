/*
 * Carries out script requests inside the running utility through its main window, and relays the
 * window's own changes to the D-Bus service. Each Apply method edits the shared lighting settings,
 * side light settings or profile switcher, then lets the window select and show the result. The
 * outcome is reduced to Failed, Sent or Stored, and a failure text is kept in failure_ for
 * Failure(). Lighting reads the selected effect and side mode back from those same settings
 * objects. WindowActionsOf and ForwardWindowChanges wire the window to the service.
 */
#include "app/remote/WindowLightingRemote.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>

#include "app/remote/LightingDbusService.h"
#include "settings/SideLightSettings.h"
#include "ui/main/MainDlg.h"
#include "ui/main/ProfileSwitcher.h"

namespace keylume {

WindowLightingRemote::WindowLightingRemote(CMainDlg& window) : window_(window) {}

// A failed save names the file. Otherwise the result depends only on the keyboard: Sent while it
// is open, Stored when it is not.
ApplyResult WindowLightingRemote::Outcome(bool saved, const std::string& file) {
    if (!saved) {
        // The window shows the change, but it would be lost on the next start.
        failure_ = file + " could not be written";
        return ApplyResult::Failed;
    }
    failure_.clear();
    return window_.IsKeyboardOpen() ? ApplyResult::Sent : ApplyResult::Stored;
}

ApplyResult WindowLightingRemote::ApplyEffect(const EffectRequest& request) {
    LightingSettings& lighting = GetLightingSettings();
    // An effect with no stored values starts from default EffectSettings, and only the request's
    // non-empty controls overwrite them.
    const EffectSettings stored = GetEffect(lighting, request.effect).value_or(EffectSettings{});
    // The merged values are written before the selection, so the selection stores them and the
    // page shows them.
    SetEffect(lighting, request.effect, AppliedTo(stored, request));
    // Loading the page with selection stores and sends the selected effect
    // and shows its values, exactly as choosing it in the combo box does.
    const bool saved = SelectEffect(lighting, request.effect);
    window_.LoadEffectPage(true);
    return Outcome(saved, lighting.filePath);
}

ApplyResult WindowLightingRemote::ApplySide(const SideRequest& request) {
    SideLightSettings& side = GetSideLightSettings();
    // Without a level, only the selected mode changes, and the mode keeps its stored level.
    if (request.level) {
        SideModeSettings mode = GetSideMode(side, request.mode).value_or(SideModeSettings{});
        mode.setLevel(static_cast<uint8_t>(*request.level));
        SetSideMode(side, request.mode, mode);
    }
    const bool saved = SelectSideMode(side, request.mode);
    window_.LoadSidePage(true);
    return Outcome(saved, side.filePath);
}

ApplyResult WindowLightingRemote::ApplyProfile(int index) {
    ProfileSwitcher& profiles = window_.Profiles();
    // On failure, the switcher's own failure text becomes this remote's failure.
    if (!profiles.Switch(index)) {
        failure_ = profiles.Failure();
        return ApplyResult::Failed;
    }
    failure_.clear();
    return window_.IsKeyboardOpen() ? ApplyResult::Sent : ApplyResult::Stored;
}

ProfileList WindowLightingRemote::Profiles() {
    const ProfileSwitcher& profiles = window_.Profiles();
    return ProfileList{profiles.Names(), profiles.ActiveIndex()};
}

LightingState WindowLightingRemote::Lighting() {
    const LightingSettings& lighting = GetLightingSettings();
    const SideLightSettings& side = GetSideLightSettings();
    LightingState state;
    state.effect = GetSelectedEffect(lighting);
    // Both lookups pass -1 rather than an index; a missing entry reads as default settings.
    state.effectSettings = GetEffect(lighting, -1).value_or(EffectSettings{});
    state.sideMode = GetSelectedSideMode(side);
    state.sideLevel = GetSideMode(side, -1).value_or(SideModeSettings{}).level();
    return state;
}

bool WindowLightingRemote::IsKeyboardConnected() {
    return window_.IsKeyboardOpen();
}

int32_t WindowLightingRemote::FirmwareVersion() {
    // -1 stands for no firmware version while the keyboard is closed.
    return window_.IsKeyboardOpen() ? window_.FirmwareVersion() : -1;
}

LightingDbusService::WindowActions WindowActionsOf(CMainDlg& window) {
    // The lambdas capture a raw pointer, so the window must outlive the returned actions.
    CMainDlg* shown = &window;
    return {[shown] { shown->BringToFront(); }, [shown] { shown->hide(); },
            [shown] { shown->DestroyWindow(); }};
}

void ForwardWindowChanges(CMainDlg& window, LightingDbusService& service) {
    const auto notify = [&service] { service.NotifyLightingChanged(); };
    // The children are collected once, so widgets created afterwards are not forwarded. Because
    // each connection uses `service` as its context, Qt drops it when the service is destroyed.
    for (QComboBox* combo : window.findChildren<QComboBox*>())
        QObject::connect(combo, &QComboBox::currentIndexChanged, &service, notify);
    for (QAbstractSlider* slider : window.findChildren<QAbstractSlider*>())
        QObject::connect(slider, &QAbstractSlider::valueChanged, &service, notify);
    // Only checkable buttons are connected, since plain buttons never toggle.
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isCheckable())
            QObject::connect(button, &QAbstractButton::toggled, &service, notify);
    }
    QObject::connect(&window.Profiles(), &ProfileSwitcher::profileChanged, &service,
                     [&service](const QString& name) { service.NotifyProfileChanged(name); });
    QObject::connect(&window, &CMainDlg::keyboardConnectionChanged, &service,
                     [&service](bool connected) { service.NotifyConnectionChanged(connected); });
}

}  // namespace keylume

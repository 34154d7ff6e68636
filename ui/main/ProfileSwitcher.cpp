/*
 * Works on the single ProfileStore returned by GetProfileStore. Each change checks its index,
 * writes the store through the store's functions, and only then reloads the live lighting,
 * side-light and key-assignment settings and emits signals, so a failed write changes nothing.
 * Every public change clears failure_ first and sets it through Fail, so Failure() describes only
 * the last call. LoadActiveProfile reads the active profile's files into the global settings. When
 * asked, it also has the window redraw the keyboard picture and both lighting pages.
 */
#include "ui/main/ProfileSwitcher.h"

#include <QApplication>

#include "settings/KeyAssignmentStore.h"
#include "settings/LightingSettings.h"
#include "settings/ProfileStore.h"
#include "settings/SideLightSettings.h"
#include "ui/main/MainDlg.h"
#include "ui/widgets/CoordButtonImage.h"

namespace keylume {

ProfileSwitcher::ProfileSwitcher(CMainDlg& window, QObject* parent)
    : QObject(parent), window_(window) {}

std::vector<std::string> ProfileSwitcher::Names() const {
    return ProfileNames(GetProfileStore());
}

int ProfileSwitcher::ActiveIndex() const {
    return ActiveProfileIndex(GetProfileStore());
}

QString ProfileSwitcher::ActiveName() const {
    const ProfileStore& store = GetProfileStore();
    // Assumes ActiveProfileIndex names an existing profile.
    return QString::fromStdString(store.profiles[ActiveProfileIndex(store)].name);
}

// Records the reason and returns false, so callers can fail in one return statement.
bool ProfileSwitcher::Fail(const std::string& reason) {
    failure_ = reason;
    return false;
}

bool ProfileSwitcher::Switch(int index) {
    failure_.clear();
    ProfileStore& store = GetProfileStore();
    if (index < 0 || index >= static_cast<int>(store.profiles.size()))
        return Fail("there is no profile " + std::to_string(index + 1));
    // Choosing the active profile again succeeds without reloading or emitting anything.
    if (index == ActiveProfileIndex(store)) return true;
    if (QApplication::activeModalWidget())
        return Fail("a dialog of the utility is open; close it first");
    if (!SetActiveProfile(store, index))
        return Fail(std::string(kProfilesFileName) + " could not be written; nothing was changed");
    // Runs only after the store was written, and reads the files of the new active profile.
    LoadActiveProfile(true);
    // List listeners hear of the change before those of the active profile.
    emit profilesChanged();
    emit profileChanged(ActiveName());
    return true;
}

std::optional<int> ProfileSwitcher::Create(const std::string& name) {
    failure_.clear();
    ProfileStore& store = GetProfileStore();
    // CheckProfileName returns a reason when it refuses a name, and that reason becomes the
    // failure.
    if (const auto refused = CheckProfileName(store, name)) {
        Fail(*refused);
        return std::nullopt;
    }
    // The active index is passed, so the new profile is made from it.
    const auto index = CreateProfile(store, name, ActiveProfileIndex(store));
    if (!index) {
        Fail("the new profile's files could not be written; nothing was changed");
        return std::nullopt;
    }
    emit profilesChanged();
    // The switch emits its own signals. Its result is not returned; a refusal leaves its reason in
    // Failure().
    Switch(*index);
    return index;
}

bool ProfileSwitcher::Rename(int index, const std::string& name) {
    failure_.clear();
    ProfileStore& store = GetProfileStore();
    if (index < 0 || index >= static_cast<int>(store.profiles.size()))
        return Fail("there is no profile " + std::to_string(index + 1));
    if (const auto refused = CheckProfileName(store, name, index)) return Fail(*refused);
    if (!RenameProfile(store, index, name))
        return Fail(std::string(kProfilesFileName) + " could not be written; nothing was changed");
    emit profilesChanged();
    // profileChanged carries the name, so renaming the active profile emits it as well.
    if (index == ActiveProfileIndex(store)) emit profileChanged(ActiveName());
    return true;
}

bool ProfileSwitcher::Delete(int index) {
    failure_.clear();
    ProfileStore& store = GetProfileStore();
    if (index < 0 || index >= static_cast<int>(store.profiles.size()))
        return Fail("there is no profile " + std::to_string(index + 1));
    if (store.profiles.size() < 2) return Fail("the last profile cannot be deleted");
    // Taken before deleting, while the indexes still match. With three profiles and the second
    // active, deleting the first sets reload; with the third active it does not.
    const int active = ActiveProfileIndex(store);
    // The live settings use the files of the active profile: when they go or
    // move (the second profile moves into the first one's place), the live
    // settings follow.
    const bool reload = index == active || (index == 0 && active == 1);
    if (!DeleteProfile(store, index))
        return Fail("a profile file could not be written; nothing was changed");
    // Reloads with show, so the window redraws from the new active profile's files.
    if (reload) LoadActiveProfile(true);
    emit profilesChanged();
    // Deleting another profile changes only the list; deleting the active one announces the new
    // active name.
    if (index == active) emit profileChanged(ActiveName());
    return true;
}

void ProfileSwitcher::ResetForFactoryRestore() {
    ProfileStore& store = GetProfileStore();
    // Nothing to reset when the store was never loaded.
    if (!IsProfileStoreLoaded(store)) return;
    // Both taken before the reset to pick the signals: the list changed only if there were several
    // profiles, and the active profile changed only if it was not the first.
    const bool wasFirst = ActiveProfileIndex(store) == 0;
    const bool several = store.profiles.size() > 1;
    ResetProfiles(store);
    // Without show, since the caller resets, shows and sends the settings itself.
    LoadActiveProfile(false);
    if (several) emit profilesChanged();
    if (!wasFirst) emit profileChanged(ActiveName());
}

void ProfileSwitcher::LoadActiveProfile(bool show) {
    const SettingsPaths paths = ActiveProfilePaths(GetProfileStore());
    LoadLightingSettings(GetLightingSettings(), paths.ledEffectXml);
    LoadSideLightSettings(GetSideLightSettings(), paths.sideModelXml);
    // A record.xml that is missing or damaged leaves the records as they
    // were, which at start-up means none: the same holds for a switch, so the
    // previous profile's assignments never carry over. The key hook learns of
    // the change through the store's functions.
    KeyAssignmentStore& keys = GetKeyAssignmentStore();
    ClearKeyAssignments(keys);
    LoadKeyAssignments(keys, paths.recordXml);
    if (!show) return;
    // The picture may be absent. When it is there, every key is unchecked and loses its tip before
    // MarkAssignedKeys marks the new profile's keys.
    if (CoordButtonImage* picture = window_.KeyboardPicture()) {
        picture->SetButtonChecked(CoordButtonImage::kAllButtons, false);
        picture->SetButtonTip(CoordButtonImage::kAllButtons, QString());
    }
    window_.MarkAssignedKeys();
    window_.LoadEffectPage(true);
    window_.LoadSidePage(true);
}

}  // namespace keylume

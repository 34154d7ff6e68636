#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/SettingsPaths.h"

namespace keylume {

// One profile: a set of lighting (ledeffect.xml, sidemodel.xml) and key
// assignments (record.xml). The macro library is shared by every profile.
struct Profile {
    // 1 is the first profile, whose files are where they always were (the
    // settings folder itself); every other id names the folder
    // "profiles/<id>" beside them, holding the same three files.
    int id = 1;
    std::string name;
    friend bool operator==(const Profile&, const Profile&) = default;
};

// The profiles and which one is active, mirrored in profiles.xml beside the
// settings files. Loaded from what is on disk: a profile folder the names file
// does not list (the file deleted or damaged) is found again, and a listed
// profile whose folder is gone is dropped. UI thread only.
struct ProfileStore {
    SettingsPaths base;  // the settings files of the first profile; empty until loaded
    std::vector<Profile> profiles{Profile{1, "Profile 1"}};  // never empty; id 1 first
    int activeId = 1;
};

ProfileStore& GetProfileStore();

inline constexpr char kProfilesFileName[] = "profiles.xml";
inline constexpr char kProfilesFolderName[] = "profiles";
// Longest name a profile may have, in bytes of UTF-8.
inline constexpr size_t kMaxProfileNameBytes = 64;

// Reads profiles.xml beside `base` and finds the profile folders. False when
// the names file exists but does not parse; the profiles are then the folders
// found, with default names, and the next save keeps the damaged file aside.
bool LoadProfiles(ProfileStore& store, const SettingsPaths& base);
bool SaveProfiles(const ProfileStore& store);
bool IsProfileStoreLoaded(const ProfileStore& store);

// "Profile N".
std::string DefaultProfileName(int number);
// Empty when `name` can name a profile of `store` (other than the one at
// `except`), else why not: empty, too long, a control character, only digits
// (a number selects by position), or taken.
std::optional<std::string> CheckProfileName(const ProfileStore& store, const std::string& name,
                                            int except = -1);

int ActiveProfileIndex(const ProfileStore& store);
// The settings files of the profile at `index` (macro.xml and config.xml
// stay those of `base`).
SettingsPaths ProfilePaths(const ProfileStore& store, int index);
SettingsPaths ActiveProfilePaths(const ProfileStore& store);

// The index of the profile a user names: a number from 1 counts the
// profiles in order, anything else is a name, compared exactly.
std::optional<int> FindProfile(const std::vector<std::string>& names, const std::string& word);
std::vector<std::string> ProfileNames(const ProfileStore& store);

// Adds a profile named `name` holding a copy of the files of the profile at
// `copyOf`; its index, or none when the name is refused or a file could not be
// written (nothing is left behind then). The active profile stays.
std::optional<int> CreateProfile(ProfileStore& store, const std::string& name, int copyOf);
bool RenameProfile(ProfileStore& store, int index, const std::string& name);
// Removes the profile at `index` with its files; never the last one. Removing
// the first profile moves the second one's files into the first one's place.
// When the active profile goes, the one before it (or the new first) becomes
// active. False, changing nothing that matters, when a file could not be
// written.
bool DeleteProfile(ProfileStore& store, int index);
// Makes the profile at `index` active and saves; false (nothing changed) when
// the index is out of range or the names file could not be written.
bool SetActiveProfile(ProfileStore& store, int index);
// Back to one profile, "Profile 1", with the first profile's files: the
// other profiles' folders are removed. The files themselves are not reset.
bool ResetProfiles(ProfileStore& store);

}  // namespace keylume

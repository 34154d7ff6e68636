/*
 * Keeps the profiles' names and which one is active in a names file beside the first profile's
 * settings files, and each further profile's three files in a numbered folder under the profiles
 * folder. LoadProfiles rebuilds the store from both: a listed id other than 1 without a folder is
 * dropped, and an unlisted folder is added with a default name. Each changing call alters the
 * folders first, then the in-memory store, then saves the names file, and puts things back when a
 * later step fails. A folder being removed is first renamed with a prefix, and leftovers of that
 * are cleared at the next load.
 */
#include "settings/ProfileStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include <pugixml.hpp>

#include "settings/AtomicFileWriter.h"
#include "settings/SettingsXml.h"
#include "settings/UnreadableSettingsFiles.h"

namespace keylume {
namespace {

namespace fs = std::filesystem;

// A profile folder on its way out: renamed first, so that a crash in the
// middle of removing it never leaves half a profile to be found again.
constexpr char kRemovingPrefix[] = ".removing-";

// The folder of the first profile's LED effect file; every other path here is derived from it.
std::string BaseFolder(const SettingsPaths& base) {
    return fs::path(base.ledEffectXml).parent_path().string();
}

std::string ProfilesFolder(const SettingsPaths& base) {
    return BaseFolder(base) + "/" + kProfilesFolderName;
}

std::string FolderOf(const SettingsPaths& base, int id) {
    return ProfilesFolder(base) + "/" + std::to_string(id);
}

std::string NamesFile(const SettingsPaths& base) {
    return BaseFolder(base) + "/" + kProfilesFileName;
}

// Id 1 gives `base` unchanged; any other id gets its record, side-light and LED effect files in
// "profiles/<id>" but keeps the config and macro files of `base`. For example, id 3 gives "<base
// folder>/profiles/3/ledeffect.xml".
SettingsPaths PathsOf(const SettingsPaths& base, int id) {
    if (id == 1) return base;
    SettingsPaths paths = SettingsPaths::InFolder(FolderOf(base, id));
    paths.configXml = base.configXml;
    paths.macroXml = base.macroXml;
    return paths;
}

// The id a folder name stands for: decimal, 2 or more, without leading zeros.
std::optional<int> IdOfFolderName(const std::string& name) {
    // The cap of six digits keeps std::stoi within int range, and refusing a leading zero gives
    // each id exactly one folder name: "02" is refused, "2" gives 2, and "1" gives nothing because
    // the first profile has no folder.
    if (name.empty() || name.size() > 6 || name[0] == '0') return std::nullopt;
    if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int id = std::stoi(name);
    return id >= 2 ? std::optional<int>(id) : std::nullopt;
}

// Any listing error ends the loop quietly, so a missing profiles folder gives no ids. Entries that
// are not folders, or whose names are not ids (such as those with the removing prefix), are
// skipped. The ids are sorted so that LoadProfiles can binary-search them.
std::vector<int> FolderIds(const SettingsPaths& base) {
    std::vector<int> ids;
    std::error_code error;
    for (fs::directory_iterator it(ProfilesFolder(base), error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_directory(error)) continue;
        if (const auto id = IdOfFolderName(it->path().filename().string())) ids.push_back(*id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Paths are gathered first and removed after the listing ends, so the folder is not changed while
// it is being iterated; removal errors are ignored.
void RemoveLeftoverFolders(const SettingsPaths& base) {
    std::error_code error;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(ProfilesFolder(base), error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().filename().string().rfind(kRemovingPrefix, 0) == 0)
            leftovers.push_back(it->path());
    }
    for (const fs::path& path : leftovers) fs::remove_all(path, error);
}

// Mode 0700 lets only the owner in; anything already at the path (EEXIST) counts as success, with
// its mode left as it is.
bool MakePrivateFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// None only when the file cannot be opened; the bytes are read in binary mode, unchanged.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The profile files of `from` written over those of `to`. A source file that
// is missing (never saved) leaves the target missing too, as loading either
// gives the same defaults.
bool CopyProfileFiles(const SettingsPaths& from, const SettingsPaths& to) {
    // Member pointers walk the three per-profile files; the config and macro files are not copied
    // because every profile shares them. The first failed write stops the loop, with earlier files
    // already written.
    for (const auto member :
         {&SettingsPaths::ledEffectXml, &SettingsPaths::sideModelXml, &SettingsPaths::recordXml}) {
        const auto content = ReadWholeFile(from.*member);
        if (content) {
            if (!WriteSettingsFile(to.*member, *content)) return false;
        } else {
            std::error_code error;
            fs::remove(to.*member, error);
        }
    }
    return true;
}

// Moves a profile folder out of sight; true when it is gone from the listing.
std::optional<fs::path> HideFolder(const SettingsPaths& base, int id) {
    // Any earlier hidden folder of the same id is removed first, so that the rename has a free
    // target. A failed rename counts as failure only while the folder is still there.
    const fs::path folder = FolderOf(base, id);
    const fs::path hidden = ProfilesFolder(base) + "/" + kRemovingPrefix + std::to_string(id);
    std::error_code error;
    fs::remove_all(hidden, error);
    fs::rename(folder, hidden, error);
    if (error && fs::exists(folder)) return std::nullopt;
    return hidden;
}

// Undoes HideFolder; a failed rename is ignored.
void RestoreFolder(const SettingsPaths& base, int id, const fs::path& hidden) {
    std::error_code error;
    fs::rename(hidden, FolderOf(base, id), error);
}

// -1 when no profile has the id.
int IndexOfId(const ProfileStore& store, int id) {
    for (size_t i = 0; i < store.profiles.size(); ++i)
        if (store.profiles[i].id == id) return static_cast<int>(i);
    return -1;
}

bool IsIndex(const ProfileStore& store, int index) {
    return index >= 0 && index < static_cast<int>(store.profiles.size());
}

// The first "Profile N" with N at least `from` that the whole store accepts; for example, from 2
// with "Profile 2" taken gives "Profile 3".
std::string UnusedDefaultName(const ProfileStore& store, int from) {
    for (int n = from;; ++n) {
        const std::string name = DefaultProfileName(n);
        if (!CheckProfileName(store, name)) return name;
    }
}

}  // namespace

// Allocated once and never deleted, so the reference stays valid during static destruction.
ProfileStore& GetProfileStore() {
    static ProfileStore* store = new ProfileStore;
    return *store;
}

// LoadProfiles sets `base`; until then the LED effect path is empty.
bool IsProfileStoreLoaded(const ProfileStore& store) {
    return !store.base.ledEffectXml.empty();
}

std::string DefaultProfileName(int number) {
    return "Profile " + std::to_string(number);
}

// Rules are checked in order, and the first that fails gives the message. The length is counted in
// bytes, so each byte of a multi-byte UTF-8 character counts. All-digit names are refused because
// FindProfile reads digits as a position. The profile at `except` is skipped, so a profile may
// keep its own name.
std::optional<std::string> CheckProfileName(const ProfileStore& store, const std::string& name,
                                            int except) {
    if (name.empty()) return "a profile name cannot be empty";
    if (name.size() > kMaxProfileNameBytes)
        return "a profile name has at most " + std::to_string(kMaxProfileNameBytes) + " bytes";
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return "a profile name cannot hold control characters";
    if (std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "a profile name cannot be a number";
    if (name.front() == ' ' || name.back() == ' ')
        return "a profile name cannot begin or end with a blank";
    for (size_t i = 0; i < store.profiles.size(); ++i) {
        if (static_cast<int>(i) != except && store.profiles[i].name == name)
            return "there is a profile \"" + name + "\" already";
    }
    return std::nullopt;
}

// Resetting the store first leaves nothing from an earlier load, and leftovers are removed before
// the folders are listed, so those folders are never counted.
bool LoadProfiles(ProfileStore& store, const SettingsPaths& base) {
    store = ProfileStore{};
    store.base = base;
    RemoveLeftoverFolders(base);
    const std::vector<int> folders = FolderIds(base);
    const auto hasFolder = [&](int id) {
        return std::binary_search(folders.begin(), folders.end(), id);
    };

    const std::string path = NamesFile(base);
    pugi::xml_document document;
    const pugi::xml_parse_result result = ParseSettingsFile(document, path, pugi::encoding_utf8);
    NoteSettingsFileParse(path, result);
    const bool parsed = static_cast<bool>(result);

    std::vector<Profile> listed;
    int activeId = 1;
    // A missing "active" or "id" attribute reads as 0, which no profile has. A repeated id keeps
    // only its first entry, and an id other than 1 without a folder is skipped.
    if (parsed) {
        const pugi::xml_node root = document.child("profiles");
        activeId = Int32Attribute(root, "active");
        for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
            const int id = Int32Attribute(node, "id");
            const bool known = std::any_of(listed.begin(), listed.end(),
                                           [id](const Profile& p) { return p.id == id; });
            if (known || (id != 1 && !hasFolder(id))) continue;
            listed.push_back(Profile{id, TextAttribute(node, "name")});
        }
    }
    // The first profile always exists and always comes first.
    store.profiles.clear();
    store.profiles.push_back(Profile{1, {}});
    for (const Profile& p : listed)
        if (p.id == 1) store.profiles.front().name = p.name;
    for (const Profile& p : listed)
        if (p.id != 1) store.profiles.push_back(p);
    for (int id : folders) {
        if (IndexOfId(store, id) < 0) store.profiles.push_back(Profile{id, {}});
    }
    // Names the file lacks, or that it holds but no profile may have (a name
    // taken by an earlier profile among them).
    ProfileStore earlier;
    earlier.profiles.clear();
    for (Profile& p : store.profiles) {
        if (CheckProfileName(earlier, p.name)) p.name.clear();
        earlier.profiles.push_back(p);
    }
    // Defaults follow positions; an unnamed third profile gets "Profile 3", or "Profile 4" when
    // that is taken anywhere in the store.
    for (size_t i = 0; i < store.profiles.size(); ++i) {
        Profile& p = store.profiles[i];
        if (p.name.empty()) p.name = UnusedDefaultName(store, static_cast<int>(i) + 1);
    }
    // An active id that matches no profile falls back to the first profile.
    store.activeId = IndexOfId(store, activeId) >= 0 ? activeId : 1;
    // A missing names file is no failure; the store is then the first profile plus the folders
    // found.
    return parsed || result.status == pugi::status_file_not_found;
}

// Refused before loading, so the names file is never written beside an empty base path. Profiles
// are written in store order, which LoadProfiles reads back in the same order.
bool SaveProfiles(const ProfileStore& store) {
    if (!IsProfileStoreLoaded(store)) return false;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("profiles");
    AppendSigned(root, "active", store.activeId);
    for (const Profile& p : store.profiles) {
        pugi::xml_node node = root.append_child("profile");
        AppendSigned(node, "id", p.id);
        AppendText(node, "name", p.name);
    }
    return SaveSettingsDocument(document, NamesFile(store.base));
}

int ActiveProfileIndex(const ProfileStore& store) {
    const int index = IndexOfId(store, store.activeId);
    // 0, the first profile, when the active id matches no profile.
    return index < 0 ? 0 : index;
}

SettingsPaths ProfilePaths(const ProfileStore& store, int index) {
    // An index out of range gives the first profile's files.
    if (!IsIndex(store, index)) return store.base;
    return PathsOf(store.base, store.profiles[index].id);
}

SettingsPaths ActiveProfilePaths(const ProfileStore& store) {
    return ProfilePaths(store, ActiveProfileIndex(store));
}

std::vector<std::string> ProfileNames(const ProfileStore& store) {
    std::vector<std::string> names;
    for (const Profile& p : store.profiles) names.push_back(p.name);
    return names;
}

std::optional<int> FindProfile(const std::vector<std::string>& names, const std::string& word) {
    // At most six digits, so std::stoi fits in int. For example, "2" gives index 1 and "0" gives
    // none; a name is then compared only when the word is not all digits.
    const bool digits =
        !word.empty() && word.size() < 7 &&
        std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) {
        const int number = std::stoi(word);
        if (number >= 1 && number <= static_cast<int>(names.size())) return number - 1;
        return std::nullopt;
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == word) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> CreateProfile(ProfileStore& store, const std::string& name, int copyOf) {
    // The name must pass every rule against the whole store.
    if (!IsProfileStoreLoaded(store) || !IsIndex(store, copyOf) || CheckProfileName(store, name))
        return std::nullopt;
    // A new id never reuses one whose folder may still be on its way out.
    int id = 2;
    // The new id lies above every profile id and every numbered folder; for example, profiles 1, 2
    // and 5 with folders 2, 5 and 7 give 8.
    for (const Profile& p : store.profiles) id = std::max(id, p.id + 1);
    for (int folder : FolderIds(store.base)) id = std::max(id, folder + 1);

    // The profiles folder is made first, since it may not exist before the first extra profile.
    if (!MakePrivateFolder(ProfilesFolder(store.base)) ||
        !MakePrivateFolder(FolderOf(store.base, id)))
        return std::nullopt;
    const auto removeFolder = [&] {
        std::error_code error;
        fs::remove_all(FolderOf(store.base, id), error);
    };
    // Each failure undoes what came before it: the new folder is removed, and after a failed save
    // the profile is popped too.
    if (!CopyProfileFiles(ProfilePaths(store, copyOf), PathsOf(store.base, id))) {
        removeFolder();
        return std::nullopt;
    }
    store.profiles.push_back(Profile{id, name});
    if (!SaveProfiles(store)) {
        store.profiles.pop_back();
        removeFolder();
        return std::nullopt;
    }
    // The new profile is the last one.
    return static_cast<int>(store.profiles.size()) - 1;
}

bool RenameProfile(ProfileStore& store, int index, const std::string& name) {
    if (!IsIndex(store, index) || CheckProfileName(store, name, index)) return false;
    const std::string old = store.profiles[index].name;
    // Passing `index` as `except` lets the current name pass, and an unchanged name returns true
    // without saving.
    if (old == name) return true;
    store.profiles[index].name = name;
    if (SaveProfiles(store)) return true;
    store.profiles[index].name = old;
    return false;
}

bool DeleteProfile(ProfileStore& store, int index) {
    if (!IsIndex(store, index) || store.profiles.size() < 2) return false;
    // A copy of the whole store, put back on any later failure.
    const ProfileStore before = store;
    // The first profile's files stay where every reader looks: the second
    // profile moves into them and its folder goes instead.
    int goneIndex = index;
    // The second profile's files are copied into the first profile's place, and it takes the name;
    // when it was active, id 1 becomes active because its files now live there. Its folder is then
    // the one removed.
    if (index == 0) {
        if (!CopyProfileFiles(ProfilePaths(store, 1), store.base)) return false;
        store.profiles[0].name = store.profiles[1].name;
        if (store.activeId == store.profiles[1].id) store.activeId = 1;
        goneIndex = 1;
    } else if (store.activeId == store.profiles[index].id) {
        // Index is at least 1 here, so the profile before it exists.
        store.activeId = store.profiles[index - 1].id;
    }
    const int goneId = store.profiles[goneIndex].id;
    // The folder is hidden before the store changes; when the save fails it is renamed back.
    const auto hidden = HideFolder(store.base, goneId);
    if (!hidden) {
        store = before;
        return false;
    }
    store.profiles.erase(store.profiles.begin() + goneIndex);
    if (!SaveProfiles(store)) {
        RestoreFolder(store.base, goneId, *hidden);
        store = before;
        return false;
    }
    std::error_code error;
    // Removal errors are ignored; a leftover hidden folder is removed at the next load.
    fs::remove_all(*hidden, error);
    return true;
}

bool SetActiveProfile(ProfileStore& store, int index) {
    if (!IsIndex(store, index)) return false;
    const int old = store.activeId;
    store.activeId = store.profiles[index].id;
    // An unchanged active profile needs no save, unless the names file is missing; then it is
    // written.
    if (old == store.activeId && fs::exists(NamesFile(store.base))) return true;
    if (SaveProfiles(store)) return true;
    store.activeId = old;
    return false;
}

bool ResetProfiles(ProfileStore& store) {
    if (!IsProfileStoreLoaded(store)) return false;
    std::vector<fs::path> hidden;
    // Each folder is hidden before the save and removed after it, whatever the save gives.
    for (int id : FolderIds(store.base)) {
        if (const auto path = HideFolder(store.base, id)) hidden.push_back(*path);
    }
    store.profiles = {Profile{1, DefaultProfileName(1)}};
    store.activeId = 1;
    const bool saved = SaveProfiles(store);
    std::error_code error;
    for (const fs::path& path : hidden) fs::remove_all(path, error);
    return saved;
}

}  // namespace keylume

/*
 * Checks the profile store against real files in a temporary folder: which profiles LoadProfiles
 * finds from the names file and the numbered folders under profiles/, and what create, switch,
 * rename, delete and reset leave behind. The first profile uses the settings files in the folder
 * itself and each further profile the files in its profiles/<id> folder, while the macro file
 * stays shared. Table-driven tests rebuild the disk state for every case, load it into the
 * fixture's store, apply a change, and compare names, active index and the active effect file both
 * in memory and in a store freshly loaded from disk.
 */
#include "settings/ProfileStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "settings/KeyAssignmentStore.h"
#include "settings/LightingSettings.h"
#include "settings/SideLightSettings.h"
#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

// Two effect files that differ only in sel, so reading the active effect file tells whose files
// the active paths lead to.
constexpr char kEffect5[] = "<?xml version=\"1.0\"?>\n<effect sel=\"5\" />\n";
constexpr char kEffect9[] = "<?xml version=\"1.0\"?>\n<effect sel=\"9\" />\n";
// A record.xml holding one key assignment, so the first profile does not start without
// assignments.
constexpr char kRecordA[] =
    "<?xml version=\"1.0\"?>\n<record code=\"65\" type=\"1\" repeat=\"1\" name=\"A\" group=\"\" "
    "/>\n";

// The tables reuse one store across cases, so their expectations depend on LoadProfiles replacing
// whatever an earlier case left in it.
struct ProfileStoreTest : ::testing::Test {
    TempFolder folder;
    // Members are initialised in declaration order, so folder must stay declared above base, whose
    // paths are built from folder's path.
    SettingsPaths base = SettingsPaths::InFolder(folder.path());
    ProfileStore store;

    // A profile with number id keeps its files in profiles/<id>/ under the temporary folder.
    std::string ProfileFile(int id, const std::string& name) const {
        return folder.path() + "/profiles/" + std::to_string(id) + "/" + name;
    }
    // Effect 9 by default, which differs from the effect 5 the tests give the first profile.
    void MakeProfileFolder(int id, const std::string& effect = kEffect9) const {
        fs::create_directories(folder.path() + "/profiles/" + std::to_string(id));
        WriteText(ProfileFile(id, "ledeffect.xml"), effect);
    }
    std::vector<std::string> Names() const { return ProfileNames(store); }
    // What a later start finds on disk.
    ProfileStore Reloaded() const {
        // Loading into a fresh store proves that a change reached the files and was not only held
        // by the fixture's store.
        ProfileStore again;
        LoadProfiles(again, base);
        return again;
    }
};

TEST_F(ProfileStoreTest, WhatIsOnDiskGivesTheProfiles) {
    // active is an index into names, not a profile number; loads is what LoadProfiles returns.
    struct Case {
        const char* what;
        const char* namesFile;  // null: none
        std::vector<int> folders;
        bool loads;
        std::vector<std::string> names;
        int active;
    };
    // Worked examples: without a names file, the first profile and the folders 2 and 5 are named
    // Profile 1 to 3 by position, not by folder number; active="5" names the profile listed
    // second, so the index is 1; an active number whose folder is gone falls back to index 0; a
    // damaged file makes LoadProfiles return false yet folder 2 is still found; a duplicate, a
    // number and an empty name each get the default name of their position.
    const std::vector<Case> cases = {
        {"an installation from before profiles", nullptr, {}, true, {"Profile 1"}, 0},
        {"folders without the names file are found again",
         nullptr,
         {2, 5},
         true,
         {"Profile 1", "Profile 2", "Profile 3"},
         0},
        {"names and the active one from the file",
         R"(<profiles active="5"><profile id="1" name="Work"/><profile id="5" name="Games"/>)"
         R"(<profile id="2" name="Film"/></profiles>)",
         {2, 5},
         true,
         {"Work", "Games", "Film"},
         1},
        {"a damaged names file loses no profile",
         "<profiles active=\"2\"><profile id=\"1\" name=",
         {2},
         false,
         {"Profile 1", "Profile 2"},
         0},
        {"a listed profile whose folder is gone is dropped, and so is its activity",
         R"(<profiles active="3"><profile id="1" name="Work"/><profile id="3" name="Gone"/>)"
         R"(</profiles>)",
         {},
         true,
         {"Work"},
         0},
        {"a folder the file does not list is added",
         R"(<profiles active="1"><profile id="1" name="Work"/></profiles>)",
         {4},
         true,
         {"Work", "Profile 2"},
         0},
        {"names no profile may have, or have twice, become default names",
         R"(<profiles active="1"><profile id="2" name="Work"/><profile id="1" name="Work"/>)"
         R"(<profile id="3" name="42"/><profile id="4" name=""/></profiles>)",
         {2, 3, 4},
         true,
         {"Work", "Profile 2", "Profile 3", "Profile 4"},
         0},
    };
    // The temporary folder is shared by all cases, so the profile folders and the names file are
    // removed before each case builds its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.path() + "/profiles");
        fs::remove(folder.File(kProfilesFileName));
        if (c.namesFile) WriteText(folder.File(kProfilesFileName), c.namesFile);
        for (int id : c.folders) MakeProfileFolder(id);
        EXPECT_EQ(LoadProfiles(store, base), c.loads);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(ActiveProfileIndex(store), c.active);
        // Loading writes nothing: an installation that never uses profiles stays as it was.
        EXPECT_EQ(fs::exists(folder.File(kProfilesFileName)), c.namesFile != nullptr);
    }
}

// LoadProfiles reports the damaged names file; the switch then copies the damaged text to
// profiles.xml.unreadable before saving a new file, and a fresh load finds the switch.
TEST_F(ProfileStoreTest, ADamagedNamesFileIsKeptAsideByTheNextSave) {
    MakeProfileFolder(2);
    WriteText(folder.File(kProfilesFileName), "<profiles");
    EXPECT_FALSE(LoadProfiles(store, base));
    ASSERT_TRUE(SetActiveProfile(store, 1));
    EXPECT_EQ(ReadText(folder.File("profiles.xml.unreadable")), "<profiles");
    EXPECT_EQ(ActiveProfileIndex(Reloaded()), 1);
}

TEST_F(ProfileStoreTest, ChangesAndWhatALaterStartFinds) {
    struct Case {
        const char* what;
        std::function<bool(ProfileStore&)> change;
        bool done;
        std::vector<std::string> names;
        int active;
        std::string activeEffect;  // the active profile's ledeffect.xml afterwards
    };
    // Every case starts from: "Profile 1" (effect 5, one assignment) active,
    // "Games" (effect 9) and "Film" (effect 9).
    const std::vector<Case> cases = {
        {"a new profile copies the active one and leaves it active",
         [](ProfileStore& s) { return CreateProfile(s, "Office", 0) == 3; },
         true,
         {"Profile 1", "Games", "Film", "Office"},
         0,
         kEffect5},
        {"a taken name is refused",
         [](ProfileStore& s) { return CreateProfile(s, "Film", 0).has_value(); },
         false,
         {"Profile 1", "Games", "Film"},
         0,
         kEffect5},
        {"switching",
         [](ProfileStore& s) { return SetActiveProfile(s, 2); },
         true,
         {"Profile 1", "Games", "Film"},
         2,
         kEffect9},
        {"switching to a profile that is not there",
         [](ProfileStore& s) { return SetActiveProfile(s, 3); },
         false,
         {"Profile 1", "Games", "Film"},
         0,
         kEffect5},
        {"rename",
         [](ProfileStore& s) { return RenameProfile(s, 1, "Play"); },
         true,
         {"Profile 1", "Play", "Film"},
         0,
         kEffect5},
        {"rename to a number is refused",
         [](ProfileStore& s) { return RenameProfile(s, 1, "7"); },
         false,
         {"Profile 1", "Games", "Film"},
         0,
         kEffect5},
        {"deleting the active profile makes the one before it active",
         [](ProfileStore& s) { return SetActiveProfile(s, 2) && DeleteProfile(s, 2); },
         true,
         {"Profile 1", "Games"},
         1,
         kEffect9},
        {"deleting the first profile moves the second into its files",
         [](ProfileStore& s) { return DeleteProfile(s, 0); },
         true,
         {"Games", "Film"},
         0,
         kEffect9},
        {"deleting down to one profile, and no further",
         [](ProfileStore& s) {
             // The last profile cannot be deleted, so the third call must fail for the case to
             // count as done; the survivor is index 0 with the first profile's effect 5.
             return DeleteProfile(s, 2) && DeleteProfile(s, 1) && !DeleteProfile(s, 0);
         },
         true,
         {"Profile 1"},
         0,
         kEffect5},
        {"the factory restore leaves one profile with the first one's files",
         [](ProfileStore& s) { return SetActiveProfile(s, 1) && ResetProfiles(s); },
         true,
         {"Profile 1"},
         0,
         kEffect5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.path() + "/profiles");
        fs::remove(folder.File(kProfilesFileName));
        WriteText(base.ledEffectXml, kEffect5);
        WriteText(base.recordXml, kRecordA);
        MakeProfileFolder(2);
        MakeProfileFolder(3);
        // active="1" is a profile number and loads as index 0; profile 1 takes its files from
        // base, written just above, not from a profiles folder.
        WriteText(folder.File(kProfilesFileName),
                  R"(<profiles active="1"><profile id="1" name="Profile 1"/>)"
                  R"(<profile id="2" name="Games"/><profile id="3" name="Film"/></profiles>)");
        ASSERT_TRUE(LoadProfiles(store, base));

        // Worked example: with Film active at index 2, deleting it makes Games at index 1 active,
        // and its effect 9 is read; deleting index 0 instead moves Games' files into the first
        // profile's files, so index 0 then reads effect 9. CreateProfile answers with the new
        // index, 3, after the three existing profiles.
        EXPECT_EQ(c.change(store), c.done);
        // The initializer list copies store, so the in-memory state after the change and what a
        // later load reads must both match the case.
        for (const ProfileStore& s : {store, Reloaded()}) {
            EXPECT_EQ(ProfileNames(s), c.names);
            EXPECT_EQ(ActiveProfileIndex(s), c.active);
            EXPECT_EQ(ReadText(ActiveProfilePaths(s).ledEffectXml), c.activeEffect);
            // The macros are shared whichever profile is active.
            EXPECT_EQ(ActiveProfilePaths(s).macroXml, base.macroXml);
        }
        // Nothing half-removed is left to be found again.
        for (const auto& entry : fs::directory_iterator(folder.path() + "/profiles"))
            EXPECT_NE(entry.path().filename().string().rfind(".removing", 0), 0u);
    }
}

// Only a base ledeffect.xml exists, so the profile CreateProfile makes gets that effect and no
// record.xml; as the first added profile it takes folder profiles/2.
TEST_F(ProfileStoreTest, ANewProfileOfAProfileWithoutAssignmentsHasNone) {
    WriteText(base.ledEffectXml, kEffect5);
    ASSERT_TRUE(LoadProfiles(store, base));
    const auto index = CreateProfile(store, "Empty", 0);
    ASSERT_TRUE(index);
    EXPECT_EQ(ReadText(ProfilePaths(store, *index).ledEffectXml), kEffect5);
    EXPECT_FALSE(fs::exists(ProfilePaths(store, *index).recordXml));
    // The folder is the user's alone, as the settings folder is.
    EXPECT_EQ(testing::FileMode(folder.path() + "/profiles/2"), 0700u);
}

// Damage inside one profile's files does not stop LoadProfiles: the damaged effect file is set
// aside and replaced by defaults when read, its records load empty, and the first profile's files
// stay byte for byte as written.
TEST_F(ProfileStoreTest, AProfileWithADamagedFileLoadsRepairedAndTheOthersAreUntouched) {
    WriteText(base.ledEffectXml, kEffect5);
    WriteText(base.recordXml, kRecordA);
    MakeProfileFolder(2, "<effect sel=");
    WriteText(ProfileFile(2, "record.xml"), "not xml at all <");
    ASSERT_TRUE(LoadProfiles(store, base));
    // Index 1 is the profile in folder 2.
    const SettingsPaths damaged = ProfilePaths(store, 1);

    LightingSettings lighting;
    EXPECT_FALSE(LoadLightingSettings(lighting, damaged.ledEffectXml));
    EXPECT_EQ(GetSelectedEffect(lighting), 20);  // the defaults, written anew
    EXPECT_EQ(ReadText(ProfileFile(2, "ledeffect.xml.unreadable")), "<effect sel=");
    KeyAssignmentStore keys;
    EXPECT_FALSE(LoadKeyAssignments(keys, damaged.recordXml));
    EXPECT_TRUE(keys.records.empty());

    EXPECT_EQ(ReadText(base.ledEffectXml), kEffect5);
    EXPECT_EQ(ReadText(base.recordXml), kRecordA);
    EXPECT_EQ(ProfileNames(Reloaded()), (std::vector<std::string>{"Profile 1", "Profile 2"}));
}

// CheckProfileName returns a value only when it refuses a name, so accepted means no value. Names
// are refused when taken, empty, all digits, starting with a space, holding a tab, or longer than
// kMaxProfileNameBytes; the limit counts bytes, and a multi-byte UTF-8 name within it is accepted.
TEST(ProfileNames, CheckAndFind) {
    ProfileStore store;
    store.profiles = {{1, "Work"}, {2, "Games"}};
    struct Case {
        std::string name;
        bool accepted;
    };
    for (const Case& c : std::vector<Case>{{"Film", true},
                                           {"Games", false},
                                           {"", false},
                                           {"12", false},
                                           {" Film", false},
                                           {"Fi\tlm", false},
                                           {std::string(kMaxProfileNameBytes, 'x'), true},
                                           {std::string(kMaxProfileNameBytes + 1, 'x'), false},
                                           {"游戏", true}})
        EXPECT_EQ(!CheckProfileName(store, c.name).has_value(), c.accepted) << c.name;
    // Renaming a profile to its own name is no clash.
    EXPECT_FALSE(CheckProfileName(store, "Games", 1));

    // FindProfile reads a string of digits as a 1-based position, so "2" finds index 1 while "0"
    // and "3" find nothing; any other string must match a name exactly, case included. A
    // digit-only name would be read as a position, and such names are refused above.
    const std::vector<std::string> names{"Work", "Games"};
    EXPECT_EQ(FindProfile(names, "2"), 1);
    EXPECT_EQ(FindProfile(names, "Work"), 0);
    EXPECT_EQ(FindProfile(names, "3"), std::nullopt);
    EXPECT_EQ(FindProfile(names, "0"), std::nullopt);
    EXPECT_EQ(FindProfile(names, "work"), std::nullopt);
}

}  // namespace
}  // namespace keylume

/*
 * Checks the macro library: its choice fields and named groups of key actions are saved as a
 * byte-exact golden text and read back. Hand-written files are read by position, and a cut or
 * missing file leaves memory unchanged. AddMacroGroup, RenameMacroGroup and DeleteMacroGroup save
 * to filePath when they change something, while the action edits work on a MacroGroup alone. The
 * recording flag is never stored or loaded, and group -1 selects no group.
 */
#include "settings/MacroLibrary.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

using testing::Golden;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

// The library of golden/macro.xml.
void FillSample(MacroLibrary& library) {
    library.type = 3;
    library.repeat = 2;
    library.delay = 25;
    library.mode = 1;
    library.media = 4;
    library.function = 5;
    // With group -1 no group is selected, so SelectedMacroGroup gives null after the load.
    library.group = -1;
    library.skcode = 65;
    // Two groups share a name and one has an empty name, so names need be neither unique nor
    // non-empty; the last name holds non-ASCII bytes.
    library.groups = {
        {"Group 0", {{17, 0, 10, "Ctrl"}, {67, 1, -5, "C"}}},
        {"", {}},
        {"Group 0", {}},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         {{65, 2, 0, "A"}}},
    };
}

// Collects group names in order, so tests can compare whole lists.
std::vector<std::string> Names(const MacroLibrary& library) {
    std::vector<std::string> names;
    for (const MacroGroup& group : library.groups) names.push_back(group.name);
    return names;
}

TEST(MacroLibraryTest, SavesTheExactTextAndReadsItBack) {
    TempFolder folder;
    MacroLibrary library;
    library.filePath = folder.File("macro.xml");
    FillSample(library);
    EXPECT_TRUE(SaveMacroLibrary(library));
    EXPECT_EQ(ReadText(library.filePath), Golden("macro.xml"));

    MacroLibrary loaded;
    // Set before loading to show that the load leaves recording alone.
    loaded.recording = true;
    EXPECT_TRUE(LoadMacroLibrary(loaded, library.filePath));
    MacroLibrary expected;
    FillSample(expected);
    EXPECT_EQ(loaded.type, expected.type);
    EXPECT_EQ(loaded.repeat, expected.repeat);
    EXPECT_EQ(loaded.delay, expected.delay);
    EXPECT_EQ(loaded.mode, expected.mode);
    EXPECT_EQ(loaded.media, expected.media);
    EXPECT_EQ(loaded.function, expected.function);
    EXPECT_EQ(loaded.group, -1);
    EXPECT_EQ(loaded.skcode, expected.skcode);
    EXPECT_EQ(loaded.groups, expected.groups);
    EXPECT_TRUE(loaded.recording);  // never stored, never loaded
    EXPECT_EQ(SelectedMacroGroup(loaded), nullptr);

    // Saving the loaded copy must reproduce the golden bytes.
    EXPECT_TRUE(SaveMacroLibrary(loaded));
    EXPECT_EQ(ReadText(library.filePath), Golden("macro.xml"));
}

TEST(MacroLibraryTest, MissingFileKeepsTheDefaultsAndSavesThemThere) {
    TempFolder folder;
    MacroLibrary library;
    // The load fails but stores the path. The defaults (repeat 1, delay 10, no groups) stay, and
    // the save creates the file with them.
    EXPECT_FALSE(LoadMacroLibrary(library, folder.File("macro.xml")));
    EXPECT_EQ(library.filePath, folder.File("macro.xml"));
    EXPECT_EQ(library.repeat, 1);
    EXPECT_EQ(library.delay, 10);
    EXPECT_TRUE(library.groups.empty());
    EXPECT_TRUE(SaveMacroLibrary(library));
    EXPECT_EQ(ReadText(library.filePath), Golden("macro-defaults.xml"));

    // No path at all: nothing happens.
    library.filePath = "kept";
    EXPECT_FALSE(LoadMacroLibrary(library, ""));
    EXPECT_EQ(library.filePath, "kept");
}

TEST(MacroLibraryTest, CutOffFileIsNotUsed) {
    TempFolder folder;
    const std::string path = folder.File("macro.xml");
    std::string text = Golden("macro.xml");
    // Keeping half of the golden text leaves the document unfinished, so the load fails. type
    // stays 0 and the groups stay "mine", so nothing was applied.
    text.resize(text.size() / 2);
    WriteText(path, text);
    MacroLibrary library;
    library.groups = {{"mine", {}}};
    EXPECT_FALSE(LoadMacroLibrary(library, path));
    EXPECT_EQ(library.type, 0);
    EXPECT_EQ(Names(library), std::vector<std::string>{"mine"});
}

TEST(MacroLibraryTest, ReadsHandWrittenFilesByPosition) {
    TempFolder folder;
    const std::string path = folder.File("macro.xml");
    // Group and action element names are not checked, the second macro element is ignored, and the
    // config element may come after it.
    WriteText(path,
              "<macro>\n"
              "  <g name=\"first\"><a code=\"65\"/><b code=\"-1\" state=\"1\" delay=\"-5\"/></g>\n"
              "  <group/>\n"
              "</macro>\n"
              "<macro><group name=\"ignored\"/></macro>\n"
              "<config type=\"2\" mode=\"7\" group=\"-1\" unknown=\"3\"/>\n");
    MacroLibrary library;
    library.groups = {{"replaced", {}}};
    EXPECT_TRUE(LoadMacroLibrary(library, path));
    const std::vector<MacroGroup> expected = {
        {"first", {{65, 0, 0, ""}, {-1, 1, -5, ""}}},
        {"", {}},
    };
    EXPECT_EQ(library.groups, expected);
    // Attributes missing from config read 0, not their defaults.
    EXPECT_EQ(library.type, 2);
    EXPECT_EQ(library.mode, 7);
    EXPECT_EQ(library.group, -1);
    EXPECT_EQ(library.repeat, 0);
    EXPECT_EQ(library.delay, 0);

    // Without a config element the choices stay as they were.
    WriteText(path, "<macro/>");
    // A file without config keeps the choices, but its empty macro element still replaces the
    // groups with none.
    library.repeat = 4;
    EXPECT_TRUE(LoadMacroLibrary(library, path));
    EXPECT_EQ(library.repeat, 4);
    EXPECT_TRUE(library.groups.empty());
}

TEST(MacroLibraryTest, NewGroupsGetAFreshName) {
    struct Case {
        std::vector<std::string> existing;
        std::string added;
    };
    // The cases fit starting from the group count and stepping past any "Group N" already used.
    // {"Group 0", "Group 2"} has two groups and "Group 2" is taken, so "Group 3"; {"a", "b"} gives
    // "Group 2".
    const Case cases[] = {
        {{}, "Group 0"},
        {{"Group 0"}, "Group 1"},
        {{"Group 0", "Group 2"}, "Group 3"},
        {{"Group 2", "x"}, "Group 3"},
        {{"Group 1", "Group 2", "Group 3"}, "Group 4"},
        {{"a", "b"}, "Group 2"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        MacroLibrary library;
        library.filePath = folder.File("macro.xml");
        for (const std::string& name : c.existing) library.groups.push_back({name, {}});
        AddMacroGroup(library);
        ASSERT_FALSE(library.groups.empty());
        EXPECT_EQ(library.groups.back().name, c.added);
        EXPECT_TRUE(library.groups.back().actions.empty());
        // AddMacroGroup saves, so the new name must be in the file.
        EXPECT_NE(ReadText(library.filePath).find("name=\"" + c.added + "\""), std::string::npos);
    }
}

TEST(MacroLibraryTest, RenameAndDeleteSaveOnlyWhenSomethingChanged) {
    TempFolder folder;
    MacroLibrary library;
    library.filePath = folder.File("macro.xml");
    library.groups = {{"a", {}}, {"b", {}}};
    library.group = 1;

    // The same name, an index past the end and -1 change nothing. Rename returns false, delete
    // does nothing, and the file must not exist afterwards.
    EXPECT_FALSE(RenameMacroGroup(library, 0, "a"));
    EXPECT_FALSE(RenameMacroGroup(library, 2, "c"));
    EXPECT_FALSE(RenameMacroGroup(library, -1, "c"));
    DeleteMacroGroup(library, 2);
    DeleteMacroGroup(library, -1);
    struct stat st {};
    EXPECT_NE(::stat(library.filePath.c_str(), &st), 0) << "nothing may have been saved";

    // A real rename saves the file; the delete after it saves again, now without "A".
    EXPECT_TRUE(RenameMacroGroup(library, 0, "A"));
    EXPECT_NE(ReadText(library.filePath).find("name=\"A\""), std::string::npos);
    DeleteMacroGroup(library, 0);
    EXPECT_EQ(Names(library), std::vector<std::string>{"b"});
    EXPECT_EQ(library.group, 1);  // not adjusted
    EXPECT_EQ(ReadText(library.filePath).find("name=\"A\""), std::string::npos);
}

TEST(MacroLibraryTest, ActionEditsStayInTheirBounds) {
    MacroGroup group;
    // Builds three actions with codes 1, 2 and 3.
    for (int32_t code : {1, 2, 3}) AppendKeyAction(group, code, 0, 10, "k");
    const auto codes = [&group] {
        std::vector<int32_t> result;
        for (const KeyAction& a : group.actions) result.push_back(a.code);
        return result;
    };
    // The first action cannot move up and the last cannot move down; indexes outside 0 to 2 are
    // refused, and the order stays as it was.
    EXPECT_FALSE(MoveKeyActionUp(group, 0));
    EXPECT_FALSE(MoveKeyActionUp(group, 3));
    EXPECT_FALSE(MoveKeyActionUp(group, -1));
    EXPECT_FALSE(MoveKeyActionDown(group, 2));
    EXPECT_FALSE(MoveKeyActionDown(group, -1));
    EXPECT_EQ(codes(), (std::vector<int32_t>{1, 2, 3}));

    // Up at index 2 swaps it with index 1; down at index 0 then swaps it with index 1.
    EXPECT_TRUE(MoveKeyActionUp(group, 2));
    EXPECT_EQ(codes(), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_TRUE(MoveKeyActionDown(group, 0));
    EXPECT_EQ(codes(), (std::vector<int32_t>{3, 1, 2}));

    // Out-of-range deletes are ignored; deleting index 1 removes code 1 from {3, 1, 2}.
    DeleteKeyAction(group, 3);
    DeleteKeyAction(group, -1);
    DeleteKeyAction(group, 1);
    EXPECT_EQ(codes(), (std::vector<int32_t>{3, 2}));
    ClearKeyActions(group);
    EXPECT_TRUE(group.actions.empty());
    // An empty group has nothing to move.
    EXPECT_FALSE(MoveKeyActionDown(group, 0));
}

TEST(MacroLibraryTest, ResetKeepsGroupsAndTheFile) {
    TempFolder folder;
    MacroLibrary library;
    library.filePath = folder.File("macro.xml");
    FillSample(library);
    library.recording = true;
    EXPECT_TRUE(SaveMacroLibrary(library));

    // The reset puts the choices back to their defaults, including group 0 and recording false. It
    // keeps the groups and leaves the file untouched, so the file still holds the golden text.
    ResetMacroSettings(library);
    EXPECT_EQ(library.type, 0);
    EXPECT_EQ(library.repeat, 1);
    EXPECT_EQ(library.delay, 10);
    EXPECT_EQ(library.mode, 0);
    EXPECT_EQ(library.media, 0);
    EXPECT_EQ(library.function, 0);
    EXPECT_EQ(library.skcode, 0);
    EXPECT_EQ(library.group, 0);
    EXPECT_FALSE(library.recording);
    EXPECT_EQ(library.groups.size(), 4u);
    EXPECT_EQ(library.filePath, folder.File("macro.xml"));
    EXPECT_EQ(ReadText(library.filePath), Golden("macro.xml"));
    EXPECT_EQ(SelectedMacroGroup(library), &library.groups[0]);
}

}  // namespace
}  // namespace keylume

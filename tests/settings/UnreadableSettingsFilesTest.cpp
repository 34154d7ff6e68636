/*
 * Checks what happens to settings files that cannot be read: the damaged text is copied to
 * <name>.unreadable, with a message naming the copy on standard error, before a new file is saved
 * over it. SettingsFiles ties each file's load and save to one Models object, so the save works on
 * what the load read. The lighting and side files are rewritten with defaults during the load
 * itself; the macro and record files stay as they are until the save.
 */
#include "settings/UnreadableSettingsFiles.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/KeyAssignmentStore.h"
#include "settings/LightingSettings.h"
#include "settings/MacroLibrary.h"
#include "settings/SideLightSettings.h"
#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

using testing::Golden;
using testing::OtherEntries;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

// One settings file as start-up reads it and as the program then saves it.
struct SettingsFile {
    const char* name;
    const char* golden;  // a file the program wrote
    bool savesOnLoad;    // an unreadable file is replaced at load already
    std::function<void(const std::string& path)> load;
    std::function<void()> save;
};

// Models kept alive across load and save, as the singletons are.
struct Models {
    LightingSettings lighting;
    SideLightSettings side;
    MacroLibrary macros;
    KeyAssignmentStore records;
};

// The lambdas capture m by reference, so the Models object must outlive the returned list, as it
// does in each loop.
std::vector<SettingsFile> SettingsFiles(Models& m) {
    return {
        {"ledeffect.xml", "ledeffect-defaults.xml", true,
         [&](const std::string& p) { LoadLightingSettings(m.lighting, p); },
         [&] { SaveLightingSettings(m.lighting); }},
        {"sidemodel.xml", "sidemodel-defaults.xml", true,
         [&](const std::string& p) { LoadSideLightSettings(m.side, p); },
         [&] { SaveSideLightSettings(m.side); }},
        {"macro.xml", "macro.xml", false,
         [&](const std::string& p) { LoadMacroLibrary(m.macros, p); },
         [&] { SaveMacroLibrary(m.macros); }},
        {"record.xml", "record.xml", false,
         [&](const std::string& p) { LoadKeyAssignments(m.records, p); },
         [&] { SaveKeyAssignments(m.records); }},
    };
}

TEST(UnreadableSettingsFilesTest, DamagedFileIsKeptAsideBeforeTheFirstSaveReplacesIt) {
    struct Input {
        const char* label;
        const char* text;  // null: the file's golden text; "missing": no file
        // The two flags differ only where record.xml accepts text that the other files refuse: the
        // lone declaration.
        bool keptBesideRecordXml;
        bool keptBesideOthers;
    };
    const Input inputs[] = {
        {"no file", "missing", false, false},
        {"written by the program", nullptr, false, false},
        {"empty file", "", false, false},
        {"cut off", "<?xml version=\"1.0\"?>\n<effect sel=\"3\">\n\t<item speed=\"2\"", true, true},
        {"mismatched tags", "<config type=\"1\"/>\n<macro>\n\t<group name=\"a\">\n</macro>", true,
         true},
        {"binary",
         "\x7f"
         "ELF<"
         "\x02\x01\x01",
         true, true},
        {"text without elements", "my assignments were here", true, true},
        // record.xml holds exactly this when no key is assigned.
        {"declaration alone", "<?xml version=\"1.0\"?>\n", false, true},
    };
    for (const Input& input : inputs) {
        Models models;
        for (const SettingsFile& file : SettingsFiles(models)) {
            SCOPED_TRACE(std::string(file.name) + ", " + input.label);
            TempFolder folder;
            const std::string path = folder.File(file.name);
            const std::string copy = path + ".unreadable";
            const std::string text = input.text ? input.text : Golden(file.golden);
            const bool missing = input.text && std::string(input.text) == "missing";
            if (!missing) WriteText(path, text);
            const bool kept = std::string(file.name) == "record.xml" ? input.keptBesideRecordXml
                                                                     : input.keptBesideOthers;

            ::testing::internal::CaptureStderr();
            // Standard error is captured from before the load, since the message about a kept copy
            // may come at load or at save.
            file.load(path);
            if (!file.savesOnLoad) {
                // Loading alone writes nothing: the damaged file stays in place.
                EXPECT_EQ(ReadText(path), missing ? "" : text);
                EXPECT_TRUE(OtherEntries(folder.path(), file.name).empty());
            }
            file.save();
            const std::string told = ::testing::internal::GetCapturedStderr();

            // A kept copy must hold the original bytes and be the only extra entry; without one,
            // nothing may be printed.
            EXPECT_EQ(std::filesystem::exists(copy), kept);
            if (kept) {
                EXPECT_EQ(ReadText(copy), text);
                EXPECT_NE(told.find(copy), std::string::npos) << told;
            } else {
                EXPECT_EQ(told, "");
            }
            EXPECT_EQ(OtherEntries(folder.path(), file.name).size(), kept ? 1u : 0u);
            // rfind at position 0 matches only at the start, so this checks that the file now
            // begins with the XML declaration.
            EXPECT_EQ(ReadText(path).rfind("<?xml version=\"1.0\"?>\n", 0), 0u)
                << "a new file is saved in its place";
        }
    }
}

// Something other than a file at a settings path is not read: a folder made
// the parser ask for an absurd allocation, and reading a named pipe would
// block start-up. Neither is kept aside as a damaged file.
TEST(UnreadableSettingsFilesTest, FolderOrPipeInPlaceOfAFileIsNotRead) {
    // Each pass makes a fresh Models and folder, first with a folder and then with a named pipe at
    // the settings path.
    for (const bool pipe : {false, true}) {
        Models models;
        for (const SettingsFile& file : SettingsFiles(models)) {
            SCOPED_TRACE(std::string(file.name) + (pipe ? ", pipe" : ", folder"));
            TempFolder folder;
            const std::string path = folder.File(file.name);
            if (pipe)
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            else
                std::filesystem::create_directory(path);
            file.load(path);
            // The files saved at load put their defaults in a pipe's place; a
            // folder cannot be replaced and stays.
            const auto expected = !pipe              ? std::filesystem::file_type::directory
                                  : file.savesOnLoad ? std::filesystem::file_type::regular
                                                     : std::filesystem::file_type::fifo;
            // Worked cases: a folder stays a folder for all four files; a pipe becomes a regular
            // file for the lighting and side files, whose load saves defaults, and stays a pipe
            // for macro.xml and record.xml.
            EXPECT_EQ(std::filesystem::status(path).type(), expected);
            // Nothing is set aside in either case, as no content was read.
            EXPECT_TRUE(OtherEntries(folder.path(), file.name).empty());
        }
    }
}

// Each round writes a different damaged text and loads it, so each copy can be matched to its
// round; the rounds run one past kUnreadableCopiesKept.
TEST(UnreadableSettingsFilesTest, LaterDamageDoesNotReplaceEarlierCopies) {
    TempFolder folder;
    const std::string path = folder.File("ledeffect.xml");
    const auto damage = [](int n) { return "<effect sel=\"" + std::to_string(n) + "\"><item"; };
    for (int n = 1; n <= kUnreadableCopiesKept + 1; ++n) {
        WriteText(path, damage(n));
        LightingSettings settings;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadLightingSettings(settings, path));
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReadText(path), Golden("ledeffect-defaults.xml")) << n;
    }
    for (int n = 1; n <= kUnreadableCopiesKept; ++n) {
        // The first copy has no suffix and later ones are numbered from 2, so round 3 is kept as
        // ledeffect.xml.unreadable-3.
        const std::string copy = path + ".unreadable" + (n == 1 ? "" : "-" + std::to_string(n));
        EXPECT_EQ(ReadText(copy), damage(n)) << copy;
    }
    // Past the limit nothing more is kept, but saving goes on.
    EXPECT_EQ(OtherEntries(folder.path(), "ledeffect.xml").size(),
              static_cast<size_t>(kUnreadableCopiesKept));
}

// The link is relative, so it resolves to real/macro.xml beside it; the copy and the new defaults
// go to the target, and the link itself is not replaced.
TEST(UnreadableSettingsFilesTest, CopyOfALinkedFileLiesBesideItAndTheLinkStays) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File("real"));
    const std::string real = folder.File("real/macro.xml");
    WriteText(real, "<macro><group name=\"mine\">");
    const std::string link = folder.File("macro.xml");
    std::filesystem::create_symlink("real/macro.xml", link);

    MacroLibrary library;
    EXPECT_FALSE(LoadMacroLibrary(library, link));
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(SaveMacroLibrary(library));
    ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadText(real + ".unreadable"), "<macro><group name=\"mine\">");
    EXPECT_EQ(ReadText(real), Golden("macro-defaults.xml"));
}

// A successful second load clears the first failure, so the save has nothing to set aside and
// writes the same bytes as the golden file.
TEST(UnreadableSettingsFilesTest, FileMendedBeforeTheSaveIsNotSetAside) {
    TempFolder folder;
    const std::string path = folder.File("record.xml");
    WriteText(path, "<record code=\"1\">");
    KeyAssignmentStore store;
    EXPECT_FALSE(LoadKeyAssignments(store, path));
    WriteText(path, Golden("record.xml"));
    EXPECT_TRUE(LoadKeyAssignments(store, path));

    EXPECT_TRUE(SaveKeyAssignments(store));
    EXPECT_TRUE(OtherEntries(folder.path(), "record.xml").empty());
    EXPECT_EQ(ReadText(path), Golden("record.xml"));
}

}  // namespace
}  // namespace keylume

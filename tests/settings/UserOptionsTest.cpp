/*
 * Checks the options file holding the keep-running choice: LoadUserOptions parsing it into values,
 * and UserOptions, which keeps the stored choice apart from a command-line override that lasts for
 * one run.
 */
#include "settings/UserOptions.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

TEST(UserOptionsTest, ReadsTheKeepRunningChoice) {
    const struct {
        const char* text;  // null: no file
        bool readable;
        bool keepRunning;
    } cases[] = {
        {nullptr, true, false},
        {"<options/>", true, false},
        {"<options><keep_running value=\"1\"/></options>", true, true},
        {"<options><keep_running value=\"0\"/></options>", true, false},
        {"<options><keep_running/></options>", true, false},
        {"<options><keep_running value=\"true\"/></options>", true, true},
        {"<options><keep_running value=", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        TempFolder folder;
        const std::string path = folder.File("options.xml");
        if (c.text) WriteText(path, c.text);
        UserOptionValues values;
        // Starting from the opposite of the expected value proves that each load sets it: a
        // missing file counts as readable and gives false, "1" and "true" give true, and damaged
        // text gives false while LoadUserOptions returns false.
        values.keepRunningWithoutKeyboard = !c.keepRunning;
        EXPECT_EQ(LoadUserOptions(values, path), c.readable);
        EXPECT_EQ(values.keepRunningWithoutKeyboard, c.keepRunning);
    }
}

// KeepRunningForThisRun changes only this object's answer and writes nothing;
// SetKeepRunningWithoutKeyboard writes the file, so only that choice reaches the next instance.
TEST(UserOptionsTest, ChoiceIsStoredAndTheCommandLineHoldsForOneRunOnly) {
    TempFolder folder;
    const std::string path = folder.File("options.xml");
    {
        UserOptions options(path);
        options.Load();
        EXPECT_FALSE(options.KeepRunningWithoutKeyboard());
        options.KeepRunningForThisRun();
        EXPECT_TRUE(options.KeepRunningWithoutKeyboard());
        EXPECT_FALSE(std::filesystem::exists(path));  // nothing stored by the command line
    }
    {
        UserOptions options(path);
        options.Load();
        EXPECT_FALSE(options.KeepRunningWithoutKeyboard());
        ASSERT_TRUE(options.SetKeepRunningWithoutKeyboard(true));
        EXPECT_EQ(
            ReadText(path),
            "<?xml version=\"1.0\"?>\n<options>\n\t<keep_running value=\"1\" />\n</options>\n");
    }
    UserOptions again(path);
    again.Load();
    EXPECT_TRUE(again.KeepRunningWithoutKeyboard());
}

// The folder does not exist, so the save fails and neither the effective nor the stored value
// changes.
TEST(UserOptionsTest, UnwritableFileChangesNothing) {
    TempFolder folder;
    UserOptions options(folder.File("missing-folder/options.xml"));
    options.Load();
    EXPECT_FALSE(options.SetKeepRunningWithoutKeyboard(true));
    EXPECT_FALSE(options.KeepRunningWithoutKeyboard());
    EXPECT_FALSE(options.Stored().keepRunningWithoutKeyboard);
}

// The first save after loading damaged text copies it to options.xml.unreadable before writing the
// new file.
TEST(UserOptionsTest, UnreadableFileIsKeptAsideBeforeTheFirstSave) {
    TempFolder folder;
    const std::string path = folder.File("options.xml");
    WriteText(path, "<options><keep_running value=");
    UserOptions options(path);
    options.Load();
    ASSERT_TRUE(options.SetKeepRunningWithoutKeyboard(true));
    EXPECT_EQ(ReadText(path + ".unreadable"), "<options><keep_running value=");
}

}  // namespace
}  // namespace keylume

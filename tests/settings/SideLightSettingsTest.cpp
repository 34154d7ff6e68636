/*
 * Checks reading and writing the side light file, which holds a selected mode and one brightness
 * level per mode. Tests write XML into a temporary folder, load it, and check selection and levels
 * through the getters; saved text is compared with the golden defaults or with an earlier save,
 * byte for byte.
 */
#include "settings/SideLightSettings.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

using testing::Golden;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

// GetSideMode returns an optional that is read here without a check, so callers pass only mode
// indexes that exist.
uint8_t LevelOf(const SideLightSettings& settings, int mode) {
    return GetSideMode(settings, mode)->level();
}

TEST(SideLightSettingsTest, UnreadableFileIsReplacedByDefaults) {
    for (const char* text : {static_cast<const char*>(nullptr), "", "<effect sel=\"1\">"}) {
        SCOPED_TRACE(text ? text : "no file");
        TempFolder folder;
        const std::string path = folder.File("sidemodel.xml");
        if (text) WriteText(path, text);
        SideLightSettings settings;
        settings.selectedMode = 5;
        // Non-default values set beforehand show that a failed load replaces them instead of
        // leaving them.
        settings.modes[0].setLevel(1);

        EXPECT_FALSE(LoadSideLightSettings(settings, path));
        EXPECT_EQ(GetSelectedSideMode(settings), 0);
        for (int m = 0; m < kSideModeCount; ++m) EXPECT_EQ(LevelOf(settings, m), m < 3 ? 4 : 7);
        EXPECT_EQ(ReadText(path), Golden("sidemodel-defaults.xml"));
    }
}

// Worked values: 17 keeps its low four bits, 1; 23 gives 7; 8, 9 and -1 (low bits 15) are above
// seven and become 0; a missing attribute gives 0, and "3x" reads as 3.
TEST(SideLightSettingsTest, LevelKeepsTheLowFourBitsAndDropsValuesAboveSeven) {
    const std::pair<const char*, uint8_t> cases[] = {
        {"brightness=\"0\"", 0},  {"brightness=\"7\"", 7},
        {"brightness=\"8\"", 0},  {"brightness=\"9\"", 0},
        {"brightness=\"17\"", 1}, {"brightness=\"23\"", 7},
        {"brightness=\"-1\"", 0}, {"", 0},
        {"brightness=\"3x\"", 3},
    };
    for (const auto& [attribute, level] : cases) {
        TempFolder folder;
        const std::string path = folder.File("sidemodel.xml");
        // Children count by position, not by tag: <item/> is mode 0 and the <mode> element mode 1,
        // which sel="1" also selects, so index -1 reads the same level.
        WriteText(path, std::string("<effect sel=\"1\"><item/><mode ") + attribute + "/></effect>");
        SideLightSettings settings;
        EXPECT_TRUE(LoadSideLightSettings(settings, path));
        EXPECT_EQ(LevelOf(settings, 1), level) << attribute;
        EXPECT_EQ(GetSideMode(settings, -1)->level(), level) << attribute;
        // Modes the file does not cover keep their defaults.
        EXPECT_EQ(LevelOf(settings, 2), 4);
        EXPECT_EQ(LevelOf(settings, 11), 7);
    }
}

// 11 is the last mode index; 12, negative and missing selections load as 0.
TEST(SideLightSettingsTest, SelectionOutsideTheModesBecomesZero) {
    const std::pair<const char*, int32_t> cases[] = {
        {"sel=\"11\"", 11}, {"sel=\"12\"", 0}, {"sel=\"-1\"", 0}, {"", 0}};
    for (const auto& [attribute, selected] : cases) {
        TempFolder folder;
        const std::string path = folder.File("sidemodel.xml");
        WriteText(path, std::string("<effect ") + attribute + "/>");
        SideLightSettings settings;
        EXPECT_TRUE(LoadSideLightSettings(settings, path));
        EXPECT_EQ(GetSelectedSideMode(settings), selected) << attribute;
    }
}

TEST(SideLightSettingsTest, SaveAndLoadRestoreEveryValueWithIdenticalBytes) {
    TempFolder folder;
    const std::string path = folder.File("sidemodel.xml");
    SideLightSettings settings;
    // The failed load of the missing file still sets the path that the setters below save to after
    // each change.
    EXPECT_FALSE(LoadSideLightSettings(settings, path));
    for (int m = 0; m < kSideModeCount; ++m) {
        SideModeSettings mode;
        mode.bits = 0x0F;  // low bits carry nothing and are not stored
        mode.setLevel(static_cast<uint8_t>(m % 8));
        EXPECT_TRUE(SetSideMode(settings, m, mode));
    }
    EXPECT_TRUE(SelectSideMode(settings, 11));
    const std::string saved = ReadText(path);
    // Mode 0 got level 0, and its element comes first, tab-indented, under the selection.
    EXPECT_NE(saved.find("<effect sel=\"11\">\n\t<item brightness=\"0\" />\n"), std::string::npos);

    SideLightSettings loaded;
    EXPECT_TRUE(LoadSideLightSettings(loaded, path));
    EXPECT_EQ(GetSelectedSideMode(loaded), 11);
    for (int m = 0; m < kSideModeCount; ++m) EXPECT_EQ(LevelOf(loaded, m), m % 8) << m;
    EXPECT_TRUE(SaveSideLightSettings(loaded));
    EXPECT_EQ(ReadText(path), saved);
}

// Indexes 12 and -2 are refused, while -1 in GetSideMode stands for the selected mode; reset
// restores selection 0 and level 7 for mode 4 and writes the defaults file.
TEST(SideLightSettingsTest, IndexesAndReset) {
    TempFolder folder;
    SideLightSettings settings;
    settings.filePath = folder.File("sidemodel.xml");
    for (int index : {12, -2}) {
        EXPECT_FALSE(GetSideMode(settings, index).has_value()) << index;
        EXPECT_FALSE(SelectSideMode(settings, index)) << index;
    }
    EXPECT_TRUE(SelectSideMode(settings, 4));
    settings.modes[4].setLevel(1);
    EXPECT_EQ(GetSideMode(settings, -1)->level(), 1);

    EXPECT_TRUE(ResetSideLightSettings(settings));
    EXPECT_EQ(GetSelectedSideMode(settings), 0);
    EXPECT_EQ(LevelOf(settings, 4), 7);
    EXPECT_EQ(ReadText(settings.filePath), Golden("sidemodel-defaults.xml"));
}

}  // namespace
}  // namespace keylume

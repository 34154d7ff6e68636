/*
 * Checks lighting settings: kEffectCount effects, each with brightness, speed, direction and
 * selection, plus the selected effect. Loading reads the first effect element, its sel attribute
 * and its children by position, and repairs out-of-range values. An unreadable file is replaced on
 * disk by the defaults. Index -1 in GetEffect and SetEffect means the selected effect.
 * SelectEffect saves at once to the stored path and reports whether that save worked, and the
 * value-changing test also runs a reader on a second thread.
 */
#include "settings/LightingSettings.h"

#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

using testing::Golden;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

// Repeats one item element count times to build a long effect list.
std::string Items(int count, const std::string& item) {
    std::string text;
    for (int i = 0; i < count; ++i) text += item;
    return text;
}

// After a repair or reset the selection is 20 and every effect equals a default-constructed
// EffectSettings.
void ExpectDefaults(const LightingSettings& settings) {
    EXPECT_EQ(GetSelectedEffect(settings), 20);
    for (int i = 0; i < kEffectCount; ++i) EXPECT_EQ(GetEffect(settings, i), EffectSettings{}) << i;
}

TEST(LightingSettingsTest, UnreadableFileIsReplacedByDefaults) {
    // The cases are no file, an empty file, an unfinished element, and a declaration without
    // elements. Each makes the load fail, resets memory and rewrites the file with the golden
    // defaults.
    const char* cases[] = {nullptr, "", "<effect sel=\"3\"><item speed=\"2\"",
                           "<?xml version=\"1.0\"?>\n"};
    for (const char* text : cases) {
        SCOPED_TRACE(text ? text : "no file");
        TempFolder folder;
        const std::string path = folder.File("ledeffect.xml");
        if (text) WriteText(path, text);
        LightingSettings settings;
        settings.selectedEffect = 3;
        settings.effects[0].brightness = 1;

        EXPECT_FALSE(LoadLightingSettings(settings, path));
        EXPECT_EQ(settings.filePath, path);
        ExpectDefaults(settings);
        EXPECT_EQ(ReadText(path), Golden("ledeffect-defaults.xml"));
    }
}

TEST(LightingSettingsTest, OutOfRangeValuesAreCorrected) {
    struct Case {
        const char* attributes;
        EffectSettings expected;  // brightness, speed, direction, selection
    };
    // Brightness over 5 becomes 5, a speed outside 0 to 2 becomes 1, a direction outside 0 to 1
    // becomes 0, and a selection outside 1 to 2 becomes 1. Text reads its leading number after
    // spaces, no number reads 0, and an item without attributes reads {0, 0, 0, 1}.
    const Case cases[] = {
        {"", {0, 0, 0, 1}},
        {"speed=\"2\" brightness=\"4\" deriction=\"1\" selection=\"2\"", {4, 2, 1, 2}},
        {"brightness=\"9\" speed=\"3\" deriction=\"2\" selection=\"0\"", {5, 1, 0, 1}},
        {"selection=\"3\"", {0, 0, 0, 1}},
        // Cut to eight bits first: 258 is 2, 261 is 5, -1 is 255.
        {"speed=\"258\" brightness=\"261\" deriction=\"257\" selection=\"258\"", {5, 2, 1, 2}},
        {"speed=\"-1\" brightness=\"-1\" deriction=\"-1\" selection=\"-1\"", {5, 1, 0, 1}},
        {"speed=\" 2x\" brightness=\"abc\"", {0, 2, 0, 1}},
        {"direction=\"1\"", {0, 0, 0, 1}},  // the file spells it "deriction"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        TempFolder folder;
        const std::string path = folder.File("ledeffect.xml");
        // The first child, <item/>, is effect 0. The attributes go on the second child, effect 1,
        // which sel makes the selected one, so GetEffect(-1) must give the same result.
        WriteText(path,
                  std::string("<effect sel=\"1\"><item/><other ") + c.attributes + "/></effect>");
        LightingSettings settings;
        EXPECT_TRUE(LoadLightingSettings(settings, path));
        EXPECT_EQ(GetEffect(settings, 1), c.expected);
        EXPECT_EQ(GetEffect(settings, -1), c.expected);
    }
}

TEST(LightingSettingsTest, SelectionOutsideTheEffectsBecomesZero) {
    // 21 is the last effect and is kept; 22 and above, negative values and a missing sel all give
    // 0.
    const std::pair<const char*, int32_t> cases[] = {
        {"sel=\"21\"", 21}, {"sel=\"22\"", 0}, {"sel=\"99\"", 0}, {"sel=\"-1\"", 0}, {"", 0},
    };
    for (const auto& [attribute, selected] : cases) {
        TempFolder folder;
        const std::string path = folder.File("ledeffect.xml");
        WriteText(path, std::string("<effect ") + attribute + "/>");
        LightingSettings settings;
        EXPECT_TRUE(LoadLightingSettings(settings, path));
        EXPECT_EQ(GetSelectedEffect(settings), selected) << attribute;
    }
}

TEST(LightingSettingsTest, ItemsFillEffectsByPositionUpToTheLast) {
    TempFolder folder;
    const std::string path = folder.File("ledeffect.xml");
    // 23 items: the last one is ignored. A second effect element is not read.
    WriteText(path, "<other/><effect sel=\"2\">" + Items(22, "<x speed=\"2\"/>") +
                        "<x speed=\"0\"/></effect><effect sel=\"5\"/>");
    LightingSettings settings;
    // The leading <other/> is skipped, and the first effect element supplies sel 2 and all 22
    // entries.
    EXPECT_TRUE(LoadLightingSettings(settings, path));
    EXPECT_EQ(GetSelectedEffect(settings), 2);
    for (int i = 0; i < kEffectCount; ++i) EXPECT_EQ(GetEffect(settings, i)->speed, 2) << i;

    // A short file leaves the remaining effects at their defaults.
    WriteText(path, "<effect sel=\"0\"><item speed=\"0\" brightness=\"0\"/></effect>");
    // Loading again into the same object starts from the defaults: entries without an item go back
    // to EffectSettings{} instead of keeping speed 2.
    EXPECT_TRUE(LoadLightingSettings(settings, path));
    EXPECT_EQ(GetEffect(settings, 0), (EffectSettings{0, 0, 0, 1}));
    EXPECT_EQ(GetEffect(settings, 1), EffectSettings{});
    EXPECT_EQ(GetEffect(settings, 21), EffectSettings{});

    // No effect element: every entry at its default, selection 0.
    WriteText(path, "<ledeffect/>");
    EXPECT_TRUE(LoadLightingSettings(settings, path));
    EXPECT_EQ(GetSelectedEffect(settings), 0);
    EXPECT_EQ(GetEffect(settings, 0), EffectSettings{});
}

TEST(LightingSettingsTest, SaveAndLoadRestoreEveryValueWithIdenticalBytes) {
    TempFolder folder;
    const std::string path = folder.File("ledeffect.xml");
    LightingSettings settings;
    // The failed load of the missing file writes the defaults and stores the path that
    // SelectEffect later saves to.
    EXPECT_FALSE(LoadLightingSettings(settings, path));
    for (int i = 0; i < kEffectCount; ++i) {
        // Effect i gets brightness i%6, speed i%3, direction i%2 and selection 1+i%2, all inside
        // their ranges, so nothing is repaired on load.
        SetEffect(settings, i,
                  EffectSettings{static_cast<uint8_t>(i % 6), static_cast<uint8_t>(i % 3),
                                 static_cast<uint8_t>(i % 2), static_cast<uint8_t>(1 + i % 2)});
    }
    EXPECT_TRUE(SelectEffect(settings, 7));
    const std::string saved = ReadText(path);
    // For effect 7 this is 7%6=1, 7%3=1, 7%2=1 and 1+1=2; the saved line is tab-indented and lists
    // speed before brightness.
    EXPECT_NE(
        saved.find("\t<item speed=\"1\" brightness=\"1\" deriction=\"1\" selection=\"2\" />\n"),
        std::string::npos);

    LightingSettings loaded;
    EXPECT_TRUE(LoadLightingSettings(loaded, path));
    EXPECT_EQ(GetSelectedEffect(loaded), 7);
    for (int i = 0; i < kEffectCount; ++i) EXPECT_EQ(GetEffect(loaded, i), GetEffect(settings, i));
    // Saving the loaded copy must give the same bytes as the first save.
    EXPECT_TRUE(SaveLightingSettings(loaded));
    EXPECT_EQ(ReadText(path), saved);
}

TEST(LightingSettingsTest, IndexesOutsideTheEffectsNameNothing) {
    LightingSettings settings;
    settings.selectedEffect = 4;
    settings.effects[4].speed = 2;
    // With -1 the read goes to the selected effect, 4.
    EXPECT_EQ(GetEffect(settings, -1)->speed, 2);
    for (int index : {22, -2, 1000}) {
        EXPECT_FALSE(GetEffect(settings, index).has_value()) << index;
        EXPECT_FALSE(SetEffect(settings, index, EffectSettings{}));
        EXPECT_FALSE(SelectEffect(settings, index));
    }
    // SelectEffect refuses -1, and a refused call leaves the selection as it was.
    EXPECT_FALSE(SelectEffect(settings, -1));
    EXPECT_EQ(GetSelectedEffect(settings), 4);
    // SetEffect with -1 writes the selected entry, effects[4].
    EXPECT_TRUE(SetEffect(settings, -1, EffectSettings{1, 1, 1, 1}));
    EXPECT_EQ(settings.effects[4], (EffectSettings{1, 1, 1, 1}));
}

TEST(LightingSettingsTest, ResetWritesTheDefaults) {
    TempFolder folder;
    const std::string path = folder.File("ledeffect.xml");
    LightingSettings settings;
    settings.filePath = path;
    settings.selectedEffect = 2;
    settings.effects[9] = EffectSettings{0, 0, 1, 2};
    EXPECT_TRUE(ResetLightingSettings(settings));
    ExpectDefaults(settings);
    EXPECT_EQ(ReadText(path), Golden("ledeffect-defaults.xml"));
}

TEST(LightingSettingsTest, FailedSaveKeepsMemoryAndTheOldFile) {
    TempFolder folder;
    LightingSettings settings;
    // The folder of the path does not exist: the repair cannot write.
    EXPECT_FALSE(LoadLightingSettings(settings, folder.File("missing/ledeffect.xml")));
    ExpectDefaults(settings);
    // The selection still changes in memory, but the call returns false because the save into the
    // missing folder fails.
    EXPECT_FALSE(SelectEffect(settings, 3));
    EXPECT_EQ(GetSelectedEffect(settings), 3);

    const std::string path = folder.File("ledeffect.xml");
    WriteText(path, Golden("ledeffect-defaults.xml"));
    // A path below a regular file cannot be written, so the save fails and the file itself keeps
    // its text.
    settings.filePath = path + "/not-a-folder";
    EXPECT_FALSE(SaveLightingSettings(settings));
    EXPECT_EQ(ReadText(path), Golden("ledeffect-defaults.xml"));
}

// The device worker reads the selected effect while the lighting page changes
// and saves it; a reader must always see one whole entry that was stored.
TEST(LightingSettingsTest, WorkerThreadReadsWholeEntriesWhileThePageWrites) {
    TempFolder folder;
    LightingSettings settings;
    settings.filePath = folder.File("ledeffect.xml");
    const EffectSettings a{1, 1, 1, 1};
    const EffectSettings b{2, 2, 0, 2};
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    // The worker counts any read that is neither of the two stored values nor the default; it sees
    // the default once the selection moves to an untouched effect.
    std::thread worker([&] {
        while (!done.load()) {
            const std::optional<EffectSettings> e = GetEffect(settings, -1);
            if (e && !(*e == a || *e == b || *e == EffectSettings{})) ++torn;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        SetEffect(settings, -1, i % 2 ? a : b);
        if (i % 500 == 0) {
            SaveLightingSettings(settings);
            // The selection is changed directly under settings.mutex, which moves the worker's -1
            // reads to another entry in the middle of the run.
            settings.mutex.lock();
            settings.selectedEffect = i % kEffectCount;
            settings.mutex.unlock();
        }
    }
    done = true;
    worker.join();
    EXPECT_EQ(torn.load(), 0);
}

}  // namespace
}  // namespace keylume

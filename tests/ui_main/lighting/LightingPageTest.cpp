/*
 * Drives the main window's lighting page over widgets loaded from the layout file in the source
 * tree, with its lighting and side-light settings kept in files of a fresh temporary folder per
 * test. Each send the page asks for is captured with a copy of the settings it would carry, so
 * tests check together the widgets shown, the values stored in memory and on disk, and what was
 * sent after combo choices, slider moves, radio commands and loads. Sends go only to that list
 * unless a test points the fixture at a protocol context, as the last test does to check the
 * reports a simulated keyboard receives and their pacing. Set-up builds the folder, then the
 * settings, the widget tree and the page bound to it; tear-down removes the page first and the
 * folder last.
 */
#include "ui/main/LightingPage.h"

#include <stdlib.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QStackedWidget>
#include <QUiLoader>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/NamedIds.h"
#include "app/TsTranslator.h"
#include "app/WidgetLookup.h"
#include "device/HidDevice.h"
#include "device/SimulatedKeyboard.h"
#include "protocol/LightingCommands.h"
#include "protocol/ProtocolContext.h"
#include "settings/LightingSettings.h"
#include "settings/SideLightSettings.h"

namespace keylume {
namespace {

// One report the page asked for, with the settings it would carry.
struct Sent {
    // An Effect entry fills only `effect` and a Side entry only `mode`; `number` is the effect or
    // side mode number the page passed.
    enum Kind { Effect, Side } kind;
    int number;
    // The optional holds its own copy, taken when the page asked to send, so later edits to the
    // settings do not change what a test reads as sent.
    std::optional<EffectSettings> effect;
    std::optional<SideModeSettings> mode;
};

class LightingPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(KEYLUME_TEST_TMP);
        std::string pattern = std::string(KEYLUME_TEST_TMP) + "/lighting-page-XXXXXX";
        // mkdtemp rewrites the XXXXXX of `pattern` in place, so `pattern` then names the new
        // folder; each test gets its own files and starts from defaults.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // Neither file exists yet: both get their defaults and are written.
        LoadLightingSettings(lighting_, LedFile());
        LoadSideLightSettings(side_, SideFile());

        QUiLoader loader;
        // The page is tested against the real layout, so a renamed or removed widget there fails
        // these tests.
        QFile file(QStringLiteral(KEYLUME_SOURCE_DIR "/uires/layout/mainwnd.ui"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        root_.reset(loader.load(&file));
        // A null root means the file did not load; errorString tells why.
        ASSERT_NE(root_, nullptr) << loader.errorString().toStdString();

        LightingPage::Sender sender;
        // The entry is recorded before any forwarding, so it exists whether or not a protocol
        // context is set.
        sender.sendEffect = [this](int n) {
            sent_.push_back({Sent::Effect, n, GetEffect(lighting_, n), std::nullopt});
            // Only when a test sets protocol_ does the same number also go out through the
            // lighting commands, which read the settings through the context.
            if (protocol_) SendEffect(*protocol_, n);
        };
        sender.sendSideLight = [this](int m) {
            sent_.push_back({Sent::Side, m, std::nullopt, GetSideMode(side_, m)});
            if (protocol_) SendSideLight(*protocol_, m);
        };
        // The page edits these very settings objects: tests read lighting_ and side_ to see what
        // it stored.
        page_ = std::make_unique<LightingPage>(lighting_, side_, sender);
        // FindWidgets looks the page's widgets up by name in the loaded tree; the first test
        // checks that lookup against the layout.
        page_->Bind(LightingPage::FindWidgets(root_.get()));
    }

    void TearDown() override {
        // The page keeps pointers into the widget tree root_ owns, so it goes first and never
        // outlives those widgets.
        page_.reset();
        root_.reset();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(folder_, ec);
    }

    std::string LedFile() const { return folder_ + "/ledeffect.xml"; }
    std::string SideFile() const { return folder_ + "/sidemodel.xml"; }

    template <class T = QWidget>
    T* Find(const char* name) {
        // A missing widget records a failure naming it, but null is still returned to the caller.
        T* w = FindWidgetByName<T>(root_.get(), QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* EffectCombo() { return Find<QComboBox>("cbx_color_effect"); }
    QComboBox* SideCombo() { return Find<QComboBox>("cbx_side_color_effect"); }
    QSlider* Slider(const char* name) { return Find<QSlider>(name); }
    QAbstractButton* Radio(const char* name) { return Find<QAbstractButton>(name); }
    int ShownPage() { return Find<QStackedWidget>("tab_color_effect")->currentIndex(); }
    QString SideLabel() { return Find<QLabel>("text_side_brightness")->text(); }

    // What the files hold now, read back as start-up would.
    struct LedFileState {
        std::array<EffectSettings, kEffectCount> effects;
        int selectedEffect;
    };
    LedFileState LedFileContents() const {
        LightingSettings s;
        // A fresh settings object makes the check see the file, not lighting_; the load must
        // succeed because SetUp already wrote the file.
        EXPECT_TRUE(LoadLightingSettings(s, LedFile()));
        return {s.effects, s.selectedEffect};
    }
    struct SideFileState {
        std::array<SideModeSettings, kSideModeCount> modes;
        int selectedMode;
    };
    SideFileState SideFileContents() const {
        SideLightSettings s;
        EXPECT_TRUE(LoadSideLightSettings(s, SideFile()));
        return {s.modes, s.selectedMode};
    }

    // Selects `effect` without going through the page, then shows its page.
    void SelectStored(int effect, const EffectSettings& fx) {
        SetEffect(lighting_, effect, fx);
        SelectEffect(lighting_, effect);
        // Loading with true sends the selection once, as
        // InitialLoadSendsTheSelectionOnceEvenWhenAlreadyShown shows; clearing sent_ afterwards
        // leaves only the sends caused by what the test does next.
        page_->LoadEffectPage(true);
        sent_.clear();
    }

    std::string folder_;
    LightingSettings lighting_;
    SideLightSettings side_;
    std::unique_ptr<QWidget> root_;
    std::unique_ptr<LightingPage> page_;
    std::vector<Sent> sent_;
    // When set, every send also goes out through the lighting commands.
    ProtocolContext* protocol_ = nullptr;
};

TEST_F(LightingPageTest, FindsEveryWidgetOfTheLayoutWithItsId) {
    const LightingPage::Widgets& w = page_->GetWidgets();
    struct Case {
        const char* name;
        int id;
        const QObject* bound;  // where the page keeps it
    };
    // Each row pairs a widget's object name with the numeric id WidgetId reports and the pointer
    // the page bound for it.
    const Case cases[] = {
        {"cbx_color_effect", 0x10005, w.effectCombo},
        {"tab_color_effect", 0x10006, w.effectTabs},
        {"bar_general_speed_0", 0x10007, w.speedSliders[0]},
        {"bar_const_brightness_0", 0x10008, w.brightnessSliders[0]},
        {"bar_general_speed_1", 0x1000b, w.speedSliders[1]},
        {"bar_const_brightness_1", 0x1000c, w.brightnessSliders[1]},
        {"bar_const_brightness_2", 0x1000d, w.brightnessSliders[2]},
        {"bar_general_speed_3", 0x1000e, w.speedSliders[3]},
        {"bar_const_brightness_3", 0x1000f, w.brightnessSliders[3]},
        {"radio_loader_right_3", 0x10012, w.loaderRightRadio},
        {"cbx_side_color_effect", 0x10016, w.sideCombo},
        {"text_side_brightness", 0x10017, w.sideSliderLabel},
        {"bar_side_brightness", 0x10018, w.sideSlider},
    };
    for (const Case& c : cases) {
        QWidget* found = Find(c.name);
        EXPECT_EQ(c.bound, found) << c.name;
        EXPECT_EQ(WidgetId(found), c.id) << c.name;
    }
    // The layout's third page has a brightness slider but no speed slider, so that slot of
    // speedSliders stays null.
    EXPECT_EQ(w.speedSliders[2], nullptr);
    struct RadioCase {
        const char* name;
        int id;
        const RadioSet& set;
        bool inSet;
    };
    const RadioCase radios[] = {
        {"radio_direction_left_0", 0x10009, w.directionRadios, true},
        {"radio_direction_right_0", 0x1000a, w.directionRadios, true},
        {"radio_loader_left_3", 0x10010, w.loaderRadios, true},
        {"radio_loader_center_3", 0x10011, w.loaderRadios, true},
        {"radio_loader_right_3", 0x10012, w.loaderRadios, false},
    };
    for (const RadioCase& r : radios) {
        EXPECT_EQ(r.set.Contains(Radio(r.name)), r.inSet) << r.name;
        EXPECT_EQ(WidgetId(Radio(r.name)), r.id) << r.name;
    }
    EXPECT_EQ(w.directionRadios.Size(), 2u);
    EXPECT_EQ(w.loaderRadios.Size(), 2u);
    // One combo item per effect and per side mode, so a combo index is an effect or mode number.
    EXPECT_EQ(w.effectCombo->count(), kEffectCount);
    EXPECT_EQ(w.sideCombo->count(), kSideModeCount);
}

TEST_F(LightingPageTest, SliderRangesAreTheSettingsLimits) {
    struct Case {
        const char* name;
        int maximum;
    };
    const Case cases[] = {
        {"bar_const_brightness_0", 5}, {"bar_const_brightness_1", 5}, {"bar_const_brightness_2", 5},
        {"bar_const_brightness_3", 5}, {"bar_general_speed_0", 2},    {"bar_general_speed_1", 2},
        {"bar_general_speed_3", 2},    {"bar_side_brightness", 7},
    };
    for (const Case& c : cases) {
        QSlider* s = Slider(c.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->minimum(), 0) << c.name;
        EXPECT_EQ(s->maximum(), c.maximum) << c.name;
        // With tracking on, valueChanged fires on every position while the slider is dragged,
        // which DraggingSendsEveryPosition relies on.
        EXPECT_TRUE(s->hasTracking()) << c.name;
    }
}

TEST_F(LightingPageTest, ChoosingAnEffectShowsItsPageStoresAndSendsIt) {
    // Effect ranges and their control pages.
    struct Range {
        int first, last, page;
    };
    // For example effect 9 falls in {8, 20, 1}, so choosing it must show stacked page 1.
    const Range ranges[] = {{0, 1, 2}, {2, 3, 1}, {4, 7, 0}, {8, 20, 1}, {21, 21, 3}};
    for (const Range& r : ranges) {
        for (int effect = r.first; effect <= r.last; ++effect) {
            SCOPED_TRACE(effect);
            // From another item, as the user does.
            EffectCombo()->blockSignals(true);
            // Moving to another item with signals blocked makes the next setCurrentIndex a real
            // change that emits; the modulo keeps that other index inside the combo.
            EffectCombo()->setCurrentIndex((effect + 1) % kEffectCount);
            EffectCombo()->blockSignals(false);
            sent_.clear();
            EffectCombo()->setCurrentIndex(effect);
            EXPECT_EQ(ShownPage(), r.page);
            EXPECT_EQ(GetSelectedEffect(lighting_), effect);
            // The choice is written to the file at once, not only kept in memory.
            EXPECT_EQ(LedFileContents().selectedEffect, effect);
            ASSERT_EQ(sent_.size(), 1u);
            EXPECT_EQ(sent_[0].kind, Sent::Effect);
            EXPECT_EQ(sent_[0].number, effect);
        }
    }
}

TEST_F(LightingPageTest, LoadingShowsTheStoredValuesAndChangesNone) {
    // The four fields are brightness, speed, direction and loader option, in that order, as the
    // slider and radio tests show.
    SetEffect(lighting_, 5, {2, 0, 1, 1});
    SetEffect(lighting_, 12, {3, 2, 0, 1});
    SetEffect(lighting_, 21, {1, 0, 0, 2});
    SetEffect(lighting_, 0, {4, 1, 0, 1});
    const auto before = lighting_.effects;

    EffectCombo()->setCurrentIndex(5);
    EXPECT_EQ(Slider("bar_const_brightness_0")->value(), 2);
    EXPECT_EQ(Slider("bar_general_speed_0")->value(), 0);
    // Direction 1 shows as the second radio of the set, the right one.
    EXPECT_EQ(page_->GetWidgets().directionRadios.CheckedIndex(), 1);

    EffectCombo()->setCurrentIndex(12);
    EXPECT_EQ(Slider("bar_const_brightness_1")->value(), 3);
    EXPECT_EQ(Slider("bar_general_speed_1")->value(), 2);

    EffectCombo()->setCurrentIndex(21);
    EXPECT_EQ(Slider("bar_const_brightness_3")->value(), 1);
    // Loader option 2 checks the centre radio; option 1 would check the left one.
    EXPECT_TRUE(Radio("radio_loader_center_3")->isChecked());

    EffectCombo()->setCurrentIndex(0);
    EXPECT_EQ(Slider("bar_const_brightness_2")->value(), 4);

    // Showing a page writes nothing back into the settings.
    EXPECT_EQ(lighting_.effects, before);
}

TEST_F(LightingPageTest, LoadThenSaveKeepsEveryStoredValue) {
    // Showing a page and taking its values back must be a round trip, for
    // every effect, also for speeds 0 and 2 of the direction effects.
    for (int effect = 0; effect < kEffectCount; ++effect) {
        // Worked values: effect 7 gets {1, 1, 1, 2}, and effects 4 to 7 get speeds 1, 2, 0, 1, so
        // every speed of the direction effects is covered.
        const auto fx =
            EffectSettings{static_cast<uint8_t>(effect % 6), static_cast<uint8_t>(effect % 3),
                           static_cast<uint8_t>(effect % 2), static_cast<uint8_t>(1 + effect % 2)};
        SetEffect(lighting_, effect, fx);
    }
    const auto stored = lighting_.effects;
    for (int effect = 0; effect < kEffectCount; ++effect) {
        SCOPED_TRACE(effect);
        EffectCombo()->setCurrentIndex(effect);
        page_->SaveEffectPage();
        // A second save must store the same values as the first, so a save that altered what it
        // read would show here.
        page_->SaveEffectPage();
    }
    EXPECT_EQ(lighting_.effects, stored);
    // The round trip must hold both in memory and in the file.
    EXPECT_EQ(LedFileContents().effects, stored);
}

TEST_F(LightingPageTest, InitialLoadSendsTheSelectionOnceEvenWhenAlreadyShown) {
    // The combo boxes of a fresh layout show item 0; selecting item 0 again
    // raises no change in Qt, and the selection must reach the keyboard anyway.
    for (int effect : {0, 20}) {
        SCOPED_TRACE(effect);
        EffectCombo()->blockSignals(true);
        EffectCombo()->setCurrentIndex(0);
        EffectCombo()->blockSignals(false);
        SelectEffect(lighting_, effect);
        sent_.clear();
        // For effect 20 the combo really moves and emits its change, yet there must still be a
        // single send; for effect 0 nothing emits and the forced load sends.
        page_->LoadEffectPage(true);
        EXPECT_EQ(EffectCombo()->currentIndex(), effect);
        ASSERT_EQ(sent_.size(), 1u);
        EXPECT_EQ(sent_[0].kind, Sent::Effect);
        EXPECT_EQ(sent_[0].number, effect);
    }

    sent_.clear();
    page_->LoadSidePage(true);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].kind, Sent::Side);
    // Fresh side settings select mode 0, and loading sends it even though the side combo already
    // shows item 0.
    EXPECT_EQ(sent_[0].number, 0);
}

TEST_F(LightingPageTest, ASelectionOutsideTheRangeChangesAndSendsNothing) {
    SelectStored(7, {3, 2, 1, 1});
    lighting_.selectedEffect = 22;
    page_->LoadEffectPage(true);
    // Effect 22 and side mode -1 lie outside the ranges; loading must then send nothing and leave
    // the page as SelectStored showed effect 7.
    side_.selectedMode = -1;
    page_->LoadSidePage(true);
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(EffectCombo()->currentIndex(), 7);
    EXPECT_EQ(ShownPage(), 0);
    // Effect 7 is on page 0 and its stored brightness is 3.
    EXPECT_EQ(Slider("bar_const_brightness_0")->value(), 3);
}

TEST_F(LightingPageTest, SliderMovesStoreTheirFieldAndSendTheEffect) {
    struct Case {
        const char* slider;
        int effect;
        int position;
        EffectSettings expected;  // starting from {1, 1, 0, 1}
    };
    // Example: bar_const_brightness_1 moved to 3 on effect 12 replaces only the first field,
    // turning {1, 1, 0, 1} into {3, 1, 0, 1}.
    const Case cases[] = {
        {"bar_const_brightness_1", 12, 3, {3, 1, 0, 1}},
        {"bar_general_speed_1", 9, 0, {1, 0, 0, 1}},
        {"bar_const_brightness_0", 4, 5, {5, 1, 0, 1}},
        {"bar_general_speed_0", 6, 2, {1, 2, 0, 1}},
        {"bar_const_brightness_2", 1, 0, {0, 1, 0, 1}},
        {"bar_const_brightness_3", 21, 4, {4, 1, 0, 1}},
        // The speed slider of the rhythm effect saves and sends, storing nothing.
        {"bar_general_speed_3", 21, 2, {1, 1, 0, 1}},
        // Beyond the range the slider clamps.
        {"bar_const_brightness_1", 15, 9, {5, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slider) + " effect " + std::to_string(c.effect));
        SelectStored(c.effect, {1, 1, 0, 1});
        // Position 9 exceeds the brightness maximum of 5, so the slider holds 5 and that is what
        // is stored.
        Slider(c.slider)->setValue(c.position);
        EXPECT_EQ(GetEffect(lighting_, c.effect), c.expected);
        EXPECT_EQ(LedFileContents().effects[c.effect], c.expected);
        ASSERT_EQ(sent_.size(), 1u);
        EXPECT_EQ(sent_[0].kind, Sent::Effect);
        EXPECT_EQ(sent_[0].number, c.effect);
        // The send carries the settings after the change.
        EXPECT_EQ(sent_[0].effect, c.expected);
    }
}

TEST_F(LightingPageTest, DraggingSendsEveryPosition) {
    SelectStored(12, {0, 1, 0, 1});
    QSlider* slider = Slider("bar_const_brightness_1");
    // Holding the slider down plays a drag; with tracking each setSliderPosition emits, giving
    // brightness 1, 2 and 3, and the release adds no fourth send.
    slider->setSliderDown(true);
    for (int position : {1, 2, 3}) slider->setSliderPosition(position);
    slider->setSliderDown(false);
    ASSERT_EQ(sent_.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sent_[i].effect->brightness, i + 1);
}

TEST_F(LightingPageTest, RadioCommandsStoreDirectionAndLoaderOption) {
    struct Case {
        int effect;
        const char* radio;  // clicked; null: every radio of the set unchecked
        EffectSettings start, expected;
        const char* shownChecked;
    };
    const Case cases[] = {
        {5, "radio_direction_right_0", {2, 1, 0, 1}, {2, 1, 1, 1}, "radio_direction_right_0"},
        {5, "radio_direction_left_0", {2, 1, 1, 1}, {2, 1, 0, 1}, "radio_direction_left_0"},
        {6, nullptr, {2, 1, 1, 1}, {2, 1, 255, 1}, nullptr},
        {21, "radio_loader_center_3", {2, 1, 0, 1}, {2, 1, 0, 2}, "radio_loader_center_3"},
        {21, "radio_loader_left_3", {2, 1, 0, 2}, {2, 1, 0, 1}, "radio_loader_left_3"},
        // Outside the loader set: option 1 is stored, sent and shown.
        {21, "radio_loader_right_3", {2, 1, 0, 2}, {2, 1, 0, 1}, "radio_loader_left_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.effect) + " " + (c.radio ? c.radio : "none"));
        SelectStored(c.effect, c.start);
        // The null case still needs an id the page handles, so the left direction radio's id is
        // used while none is checked.
        int id = widget_id::radio_direction_left_0;
        if (c.radio) {
            // A click checks the radio and unchecks its exclusive neighbours; clicking the right
            // loader radio thus leaves no radio of the loader set checked, and the page stores
            // option 1 and shows the left radio.
            Radio(c.radio)->click();
            id = WidgetId(Radio(c.radio));
        } else {
            // The copied RadioSet works on the same radio widgets, so clearing it unchecks the
            // layout's direction radios and the page stores direction 255.
            RadioSet direction = page_->GetWidgets().directionRadios;
            direction.SetCheckedIndex(-1);
        }
        // OnCommand returns true for the ids the page handles.
        EXPECT_TRUE(page_->OnCommand(id));
        EXPECT_EQ(GetEffect(lighting_, c.effect), c.expected);
        // The file keeps 255 too; reading it back makes an unknown direction 0.
        EffectSettings reread = c.expected;
        // Example: a stored direction 255 reads back from the file as 0.
        if (reread.direction > 1) reread.direction = 0;
        EXPECT_EQ(LedFileContents().effects[c.effect], reread);
        ASSERT_EQ(sent_.size(), 1u);
        EXPECT_EQ(sent_[0].number, c.effect);
        EXPECT_EQ(sent_[0].effect, c.expected);
        if (c.shownChecked) {
            EXPECT_TRUE(Radio(c.shownChecked)->isChecked());
        }
    }
}

TEST_F(LightingPageTest, OtherCommandsAndSendersAreIgnored) {
    SelectStored(5, {2, 1, 0, 1});
    const auto before = lighting_.effects;
    // Ids the lighting page does not own return false; other combos, a slider or null as sender
    // change and send nothing.
    EXPECT_FALSE(page_->OnCommand(widget_id::btn_restore_factory));
    EXPECT_FALSE(page_->OnCommand(0));
    page_->OnComboSelectionChanged(Find<QComboBox>("cbx_in_lv"));
    page_->OnComboSelectionChanged(Slider("bar_side_brightness"));
    page_->OnComboSelectionChanged(nullptr);
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(lighting_.effects, before);
}

TEST_F(LightingPageTest, SideModeChangesLabelStoreAndSend) {
    struct Case {
        int mode;
        const char* label;
        int level;
    };
    // Speed modes 2 and 0 show level 4 and Brightness modes 3 and 11 show 7, the levels of a fresh
    // side file.
    const Case cases[] = {
        {2, "Speed", 4}, {3, "Brightness", 7}, {0, "Speed", 4}, {11, "Brightness", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        sent_.clear();
        // Each case starts from the previous mode (the first from item 0), so every
        // setCurrentIndex is a real change.
        SideCombo()->setCurrentIndex(c.mode);
        EXPECT_EQ(SideLabel(), QString::fromLatin1(c.label));
        EXPECT_EQ(Slider("bar_side_brightness")->value(), c.level);
        EXPECT_EQ(GetSelectedSideMode(side_), c.mode);
        EXPECT_EQ(SideFileContents().selectedMode, c.mode);
        ASSERT_EQ(sent_.size(), 1u);
        EXPECT_EQ(sent_[0].kind, Sent::Side);
        EXPECT_EQ(sent_[0].number, c.mode);
    }
}

TEST_F(LightingPageTest, SideSliderStoresTheLevelOfTheSelectedMode) {
    SideCombo()->setCurrentIndex(6);
    // The lower four bits of a mode's byte are not the page's to change.
    SetSideMode(side_, 6, SideModeSettings{0x7A});
    sent_.clear();
    Slider("bar_side_brightness")->setValue(5);
    // The level lives in the upper four bits: 0x7A at level 5 becomes 0x5A, its lower 0xA kept.
    EXPECT_EQ(GetSideMode(side_, 6)->bits, 0x5A);
    EXPECT_EQ(SideFileContents().modes[6].level(), 5);
    // Only the selected mode changes; mode 5 keeps its fresh level 7.
    EXPECT_EQ(GetSideMode(side_, 5)->level(), 7);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].kind, Sent::Side);
    EXPECT_EQ(sent_[0].number, 6);
    EXPECT_EQ(sent_[0].mode->level(), 5);
}

TEST_F(LightingPageTest, SideLabelFollowsTheLanguage) {
    TsTranslator chinese;
    // Translations for the two label texts, in the MainWnd context the label's text is looked up
    // in.
    ASSERT_TRUE(chinese.LoadFromData(
        "<TS version=\"2.1\" language=\"zh_CN\"><context><name>MainWnd</name>"
        "<message><source>Speed</source><translation>速度</translation></message>"
        "<message><source>Brightness</source><translation>亮度</translation></message>"
        "</context></TS>"));
    // Mode 1 puts up the Speed label before the translator is installed.
    SideCombo()->setCurrentIndex(1);
    QCoreApplication::installTranslator(&chinese);
    // The label's LanguageChange leads to the mode's text from the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::processEvents();
    EXPECT_EQ(SideLabel(), QString::fromUtf8("速度"));
    SideCombo()->setCurrentIndex(4);
    // Once installed, a later mode change takes its text from the translator directly.
    EXPECT_EQ(SideLabel(), QString::fromUtf8("亮度"));

    QCoreApplication::removeTranslator(&chinese);
    // Retranslate is called directly, without running the event loop, and must bring back the
    // English text for mode 4.
    page_->Retranslate();
    EXPECT_EQ(SideLabel(), QStringLiteral("Brightness"));
}

TEST_F(LightingPageTest, ChangesReachTheKeyboardAsPacedReports) {
    SimulatedKeyboard keyboard;
    HidDevice device(keyboard);
    ASSERT_TRUE(device.Open(keyboard.Path()));
    // A fake clock: sleep only records the wait and advances the clock, so pacing is checked
    // without real waiting.
    std::chrono::milliseconds clock{5000};
    std::vector<std::chrono::milliseconds> waits;
    ProtocolContext context;
    context.device = &device;
    context.lighting = &lighting_;
    context.sideLight = &side_;
    context.now = [&] { return clock; };
    context.sleep = [&](std::chrono::milliseconds d) {
        waits.push_back(d);
        clock += d;
    };
    protocol_ = &context;

    SelectStored(12, {5, 1, 0, 1});
    // SelectStored's initial send also went out through the context; dropping its report makes the
    // expected list start with the slider move.
    keyboard.ClearReports();
    // With 1000 ms since that report, the slider's report needs no wait.
    clock += std::chrono::milliseconds(1000);
    Slider("bar_const_brightness_1")->setValue(3);
    // Only 30 ms pass before the side change, so it has to wait 70 ms to keep 100 ms from the
    // slider's report.
    clock += std::chrono::milliseconds(30);
    SideCombo()->setCurrentIndex(11);
    EffectCombo()->setCurrentIndex(21);
    Slider("bar_general_speed_3")->setValue(2);

    using R = SimReport;
    // In order: brightness slider on effect 12, side mode 11, choosing effect 21, its speed
    // slider; the last two match as that slider stores nothing.
    const std::vector<SimReport> expected = {
        R{SimReportKind::Set, {0x07, 0xFF, 0xFF, 0x0C, 0x03, 0x01, 0x00, 0x00}},
        R{SimReportKind::Set, {0x07, 0xFF, 0xFF, 0x20, 0x00, 0x00, 0x7B, 0x00}},
        R{SimReportKind::Set, {0x07, 0xFF, 0xFF, 0x15, 0x05, 0x01, 0x00, 0x00}},
        R{SimReportKind::Set, {0x07, 0xFF, 0xFF, 0x15, 0x05, 0x01, 0x00, 0x00}},
    };
    EXPECT_EQ(keyboard.Reports(), expected);
    // The first change came long after the previous report; the next ones keep
    // 100 ms from the one before.
    using std::chrono::milliseconds;
    EXPECT_EQ(waits,
              (std::vector<milliseconds>{milliseconds(70), milliseconds(100), milliseconds(100)}));
    // The context is a local of this test, so the fixture stops pointing at it before it goes out
    // of scope.
    protocol_ = nullptr;
}

}  // namespace
}  // namespace keylume

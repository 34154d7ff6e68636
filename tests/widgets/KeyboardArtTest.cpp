// Checks the shipped keyboard pictures and positions file against each other:
// every key's area lines up with its drawing, ids are key codes and names are
// the recorded key names. Set KEYLUME_ART_PREVIEW to a folder to get the
// renderings as PNG files for a look.
#include <QDir>
#include <QImage>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/widgets/WidgetTestSupport.h"
#include "ui/widgets/CoordButtonImage.h"
#include "ui/widgets/CoordButtonPositions.h"

namespace keylume {
namespace {

// Tests the keyboard art files in the source tree's uires/keyboard folder against one another. The
// fixture sends the widget's resource names to those files through a resolver and gives each test
// a 900x300 widget with background, hover and checked pictures and the positions file already
// loaded. The tests check the size each picture reports, the key list the positions file gives
// (count, unique ids, names, bounds, no overlaps) and rendered pixels at each key's edge and cap.
// The last test only writes preview images, and only when the preview folder is set.
const QString kArtDir = QStringLiteral(KEYLUME_SOURCE_DIR "/uires/keyboard/");

class KeyboardArtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The requested name is lower-cased before lookup, so any casing of the names below finds
        // its file. Any other name gives an empty string.
        CoordButtonImage::SetResourceResolver([](const QString& name) {
            static const std::map<QString, QString> files = {
                {"main:img_keboard_normal_png", "keyboard_normal.svg"},
                {"main:img_keboard_floating_png", "keyboard_floating.svg"},
                {"main:img_keboard_checked_png", "keyboard_checked.svg"},
                {"main:img_keboard_pressed_png", "keyboard_pressed.svg"},
                {"xml:keyboard_positions", "positions.xml"},
            };
            auto it = files.find(name.toLower());
            return it == files.end() ? QString() : kArtDir + it->second;
        });
        // 900x300 is the size every picture reports and the bound each key's rectangle is checked
        // against.
        widget_.resize(900, 300);
        // A failed ASSERT in SetUp ends the test before its body runs, so no test works on a
        // half-loaded widget.
        ASSERT_TRUE(widget_.SetBackground("main:img_keboard_normal_png"));
        ASSERT_TRUE(widget_.SetHoverPicture("main:img_keboard_floating_png"));
        ASSERT_TRUE(widget_.SetCheckedPicture("main:img_keboard_checked_png"));
        ASSERT_TRUE(widget_.SetPositionsFile("xml:keyboard_positions"));
    }
    // Resetting the resolver keeps later tests in the same binary from finding files through this
    // folder.
    void TearDown() override { CoordButtonImage::SetResourceResolver({}); }

    // The image is widget size times dpr, so Render(2) gives 1800x600 device pixels painted on
    // black.
    QImage Render(qreal dpr = 1) { return testing::RenderWidget(widget_, dpr); }
    // When KEYLUME_ART_PREVIEW is unset this does nothing. A failed save is ignored, since
    // previews only exist to be looked at.
    void Preview(const QImage& image, const char* name) {
        const QString folder = qEnvironmentVariable("KEYLUME_ART_PREVIEW");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        image.save(QDir(folder).filePath(QString::fromLatin1(name)));
    }

    // Members are built in declaration order, so the QApplication exists before widget_ is
    // constructed.
    QApplication& app_ = testing::App();
    CoordButtonImage widget_;
};

// Each picture goes into a fresh widget that was never resized, so the 900x300 hint must come from
// the picture itself.
TEST_F(KeyboardArtTest, PicturesAreMadeAtTheWidgetSize) {
    for (const char* name : {"main:img_keboard_normal_png", "main:img_keboard_floating_png",
                             "main:img_keboard_checked_png", "main:img_keboard_pressed_png"}) {
        CoordButtonImage picture;
        ASSERT_TRUE(picture.SetBackground(QString::fromLatin1(name))) << name;
        EXPECT_EQ(picture.sizeHint(), QSize(900, 300)) << name;
    }
}

TEST_F(KeyboardArtTest, KeysAreTheFullSizeBoardWithKeyCodesAndRecordedNames) {
    const std::vector<CoordButton>& keys = widget_.Buttons();
    // 104 ANSI keys, the ISO key beside the left Shift, six media keys.
    EXPECT_EQ(keys.size(), 111u);
    std::set<int32_t> ids;
    for (const CoordButton& k : keys) {
        // insert's second value is false when the id is already in the set.
        EXPECT_TRUE(ids.insert(k.id).second) << "duplicate id " << k.id;
        EXPECT_FALSE(k.name.isEmpty()) << k.id;
        // va is the id's low byte. For example, Pad Enter 0x10D must have va 0x0D, the same as
        // Enter; only the 0x100 bit tells them apart.
        EXPECT_EQ(k.va, k.id & 0xFF) << k.name.toStdString();
        EXPECT_TRUE(k.left >= 0 && k.left < k.right && k.right <= 900 && k.top >= 0 &&
                    k.top < k.bottom && k.bottom <= 300)
            << k.name.toStdString();
        // Each key is compared only with the keys before it, so every pair is checked once. The
        // rectangles are treated as half-open, so keys that share an edge do not count as
        // overlapping.
        for (const CoordButton& other : keys) {
            if (&other == &k) break;
            const bool overlap = k.left < other.right && other.left < k.right &&
                                 k.top < other.bottom && other.top < k.bottom;
            EXPECT_FALSE(overlap) << k.name.toStdString() << " / " << other.name.toStdString();
        }
    }
    // Extended keys carry 0x100; names are the ones recorded macros use.
    const std::map<int32_t, QString> samples = {
        {0x1B, "Esc"},          {0x41, "A"},          {0x30, "0"},
        {0x0D, "Enter"},        {0x10D, "Pad Enter"}, {0x190, "NumLock"},
        {0x16F, "Pad /"},       {0x6A, "Pad *"},      {0x65, "Pad 5"},
        {0x12C, "PrintScreen"}, {0x91, "ScrollLock"}, {0x13, "Pause"},
        {0x12D, "Insert"},      {0x12E, "Delete"},    {0x124, "Home"},
        {0x126, "ArrowUp"},     {0xA0, "ShiftLeft"},  {0xA1, "ShiftRight"},
        {0xA2, "CtrlLeft"},     {0x1A3, "CtrlRight"}, {0xA4, "AltLeft"},
        {0x1A5, "AltRight"},    {0x15B, "WinLeft"},   {0x15D, "App"},
        {0x20, "SpaceBar"},     {0xC0, "~"},          {0xDC, "\\"},
        {0xDE, "\u2018"},       {0xE2, "<>"},         {0x1AD, "Mute"},
        {0x1AF, "VolumeUp"},    {0x1B3, "PlayPause"},
    };
    for (const auto& [id, name] : samples) {
        CoordButton key;
        // An id that is not found stops the test and prints the id in hex.
        ASSERT_TRUE(widget_.GetButton(id, &key)) << std::hex << id;
        EXPECT_EQ(key.name, name) << std::hex << id;
    }
}

TEST_F(KeyboardArtTest, EveryKeyGlowsAroundItsCapAndOverlaysCoverOnlyTheCap) {
    const QImage plain = Render();
    Preview(plain, "keyboard.png");
    // kAllButtons checks every key in one call, so the second render has the checked picture over
    // every cap.
    widget_.SetButtonChecked(CoordButtonImage::kAllButtons, true);
    const QImage checked = Render();
    for (const CoordButton& k : widget_.Buttons()) {
        const QColor glow = QColor::fromRgb(k.color);
        // For a key spanning x 10..50 and y 20..60, midY is 40, the ring point is (11, 40) and the
        // cap point is (30, 28).
        const int midY = (k.top + k.bottom) / 2;
        const QPoint ring(k.left + 1, midY), cap((k.left + k.right) / 2, k.top + 8);
        const std::string name = k.name.toStdString();
        // The picture is transparent just inside the key's edge, opaque over the cap.
        EXPECT_EQ(plain.pixelColor(ring), glow) << name;
        // right is just past the key, so right - 2 is one pixel in from its right edge, matching
        // the ring point on the left.
        EXPECT_EQ(plain.pixelColor(QPoint(k.right - 2, midY)), glow) << name;
        EXPECT_NE(plain.pixelColor(cap), glow) << name;
        // Outside the key's area the picture is the case.
        EXPECT_NE(plain.pixelColor(QPoint(k.left - 1, midY)), glow) << name;
        // The checked picture changes the cap and leaves the glow ring.
        EXPECT_EQ(checked.pixelColor(ring), glow) << name;
        // Every cap must look different once checked, or a key would give no visible feedback.
        EXPECT_NE(checked.pixelColor(cap), plain.pixelColor(cap)) << name;
    }
}

// Sets three keys checked (A, Pad Enter, PlayPause) and points the mouse at (130, 170) for hover,
// then renders at ratios 1 and 2. It then swaps in the pressed picture with every key checked.
// Nothing is asserted on the images.
TEST_F(KeyboardArtTest, PreviewOfHoverCheckedAndHiDpi) {
    if (qEnvironmentVariableIsEmpty("KEYLUME_ART_PREVIEW")) GTEST_SKIP() << "no preview folder";
    widget_.SetButtonChecked(0x41, true);
    widget_.SetButtonChecked(0x10D, true);
    widget_.SetButtonChecked(0x1B3, true);
    testing::MoveMouse(widget_, QPoint(130, 170));
    Preview(Render(), "keyboard-states.png");
    Preview(Render(2), "keyboard-states@2x.png");
    ASSERT_TRUE(widget_.SetCheckedPicture("main:img_keboard_pressed_png"));
    widget_.SetButtonChecked(CoordButtonImage::kAllButtons, true);
    Preview(Render(), "keyboard-pressed.png");
}

}  // namespace
}  // namespace keylume

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <string>

#include <gtest/gtest.h>

#include "tests/widgets/WidgetTestSupport.h"
#include "ui/widgets/CoordButtonImage.h"

namespace keylume {
namespace {

// Keys A (0..20) red, B (20..40) green, C (40..60) blue, D (50..70) yellow,
// all 20 high. The background is transparent left of x = 50 and grey from
// there; the hover picture is magenta with a purple band over 30..60; the
// checked picture is cyan.
constexpr char kPositions[] = R"(<positions>
  <key id="1" color="#FF0000" rect="0,0,20,20"/>
  <key id="2" color="#00FF00" rect="20,0,20,20"/>
  <key id="3" color="#0000FF" rect="40,0,20,20"/>
  <key id="4" color="#FFFF00" rect="50,0,20,20"/>
</positions>)";

std::string Svg(const std::string& body) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="40" viewBox="0 0 100 40">)" +
           body + "</svg>";
}

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kYellow(255, 255, 0);
const QColor kGrey(128, 128, 128), kMagenta(255, 0, 255), kPurple(128, 0, 128), kCyan(0, 255, 255);

class CoordButtonImagePaintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CoordButtonImage::SetResourceResolver({});
        widget_.resize(100, 40);
        ASSERT_TRUE(widget_.SetPositionsFile(folder_.Write("positions.xml", kPositions)));
        ASSERT_TRUE(widget_.SetBackground(folder_.Write(
            "bg.svg", Svg(R"(<rect x="50" width="50" height="40" fill="#808080"/>)"))));
    }
    void SetOverlays() {
        ASSERT_TRUE(widget_.SetHoverPicture(folder_.Write(
            "hover.svg", Svg(R"(<rect width="100" height="40" fill="#FF00FF"/>)"
                             R"(<rect x="30" width="30" height="40" fill="#800080"/>)"))));
        ASSERT_TRUE(widget_.SetCheckedPicture(folder_.Write(
            "checked.svg", Svg(R"(<rect width="100" height="40" fill="#00FFFF"/>)"))));
    }
    void Hover(QPoint p) { testing::MoveMouse(widget_, p); }
    QImage Render(qreal dpr = 1) { return testing::RenderWidget(widget_, dpr); }

    QApplication& app_ = testing::App();  // before the widget
    testing::ScratchFolder folder_;
    CoordButtonImage widget_;
};

struct Probe {
    int x, y;
    QColor color;
};

void ExpectPixels(const QImage& image, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        EXPECT_EQ(image.pixelColor(p.x, p.y), p.color)
            << "at " << p.x << "," << p.y << ": " << image.pixelColor(p.x, p.y).name().toStdString()
            << " instead of " << p.color.name().toStdString();
    }
}

TEST_F(CoordButtonImagePaintTest, KeyColoursShowOnlyThroughTransparentPartsOfThePicture) {
    const QImage image = Render();
    ExpectPixels(image, {{10, 10, kRed},
                         {30, 10, kGreen},
                         {45, 10, kBlue},
                         {49, 19, kBlue},
                         {55, 10, kGrey},
                         {65, 10, kGrey},
                         {90, 30, kGrey}});
    EXPECT_NE(image.pixelColor(10, 30), kRed);  // below the keys: no key colour
}

TEST_F(CoordButtonImagePaintTest, OverlaysAreCutToTheKeyAndCheckedIsOnTop) {
    SetOverlays();
    Hover({25, 5});                     // B
    widget_.SetButtonChecked(4, true);  // D, over the grey part of the picture
    widget_.SetButtonChecked(1, true);
    ExpectPixels(Render(), {
                               {10, 10, kCyan},     // A checked
                               {25, 10, kMagenta},  // B hovered: the picture at the same place
                               {35, 10, kPurple},
                               {45, 10, kBlue},  // C neither
                               {55, 10, kCyan},  // D checked over the background
                               {69, 19, kCyan},
                               {70, 10, kGrey},  // right of D
                               {10, 20, QColor(widget_.palette().window().color())},
                           });

    widget_.SetButtonChecked(2, true);  // B hovered and checked: checked wins
    ExpectPixels(Render(), {{25, 10, kCyan}, {35, 10, kCyan}});
}

TEST_F(CoordButtonImagePaintTest, PictureAndKeysScaleTogetherKeepingProportions) {
    // Twice the size: key B (20..40) covers 40..80, the grey half begins at 100.
    widget_.resize(200, 80);
    ExpectPixels(Render(), {{60, 10, kGreen}, {90, 30, kBlue}, {110, 10, kGrey}, {150, 70, kGrey}});
    // Wider than the picture: drawn at its own height, centred (50..150).
    widget_.resize(200, 40);
    const QColor empty = widget_.palette().window().color();
    ExpectPixels(Render(), {{45, 10, empty}, {60, 10, kRed}, {145, 10, kGrey}, {155, 10, empty}});
}

TEST_F(CoordButtonImagePaintTest, PicturesAreRenderedAtTheDevicePixelRatio) {
    // A grey line half a pixel wide: sharp at ratio 2 only when the drawing is
    // rendered at twice the size instead of scaled up.
    ASSERT_TRUE(widget_.SetBackground(folder_.Write(
        "line.svg", Svg(R"(<rect x="50" width="0.5" height="40" fill="#808080"/>)"))));
    const QImage image = Render(2);
    ASSERT_EQ(image.width(), 200);
    ExpectPixels(image,
                 {{99, 10, kBlue}, {100, 10, kGrey}, {101, 10, kYellow}, {120, 10, kYellow}});
}

}  // namespace
}  // namespace keylume

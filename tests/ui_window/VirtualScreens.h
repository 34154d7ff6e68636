#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace keylume::testing {

// The ratio of this run (WindowFormMain.cpp).
extern double g_devicePixelRatio;

// The virtual screens the windows must fit whole, in logical pixels; the
// offscreen platform puts them side by side, then the tiny one.
struct VirtualScreen {
    const char* name;
    QSize logical;
};
inline const std::vector<VirtualScreen>& VirtualScreens() {
    static const std::vector<VirtualScreen> screens = {{"small", {1280, 720}},
                                                       {"large", {1920, 1080}}};
    return screens;
}

// A screen smaller than the window's content: 1920x1080 at 200 %.
inline const VirtualScreen kTinyScreen{"tiny", {960, 540}};

// A desktop panel takes this much of the bottom of each screen.
inline constexpr int kPanelHeight = 48;

// The offscreen platform's screen list: sizes in device pixels.
inline QByteArray OffscreenScreensJson(double dpr) {
    QByteArray json = "{\"screens\": [";
    int x = 0;
    bool first = true;
    std::vector<VirtualScreen> all = VirtualScreens();
    all.push_back(kTinyScreen);
    for (const VirtualScreen& s : all) {
        const int w = static_cast<int>(s.logical.width() * dpr);
        const int h = static_cast<int>(s.logical.height() * dpr);
        if (!first) json += ",";
        first = false;
        json += QStringLiteral(
                    "{\"name\": \"%1\", \"x\": %2, \"y\": 0, \"width\": %3, \"height\": %4, "
                    "\"logicalDpi\": 96, \"logicalBaseDpi\": 96}")
                    .arg(QString::fromLatin1(s.name))
                    .arg(x)
                    .arg(w)
                    .arg(h)
                    .toUtf8();
        x += w;
    }
    json += "]}";
    return json;
}

}  // namespace keylume::testing

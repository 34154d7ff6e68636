#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace keylume::testing {

// The ratio of this run (WindowFormMain.cpp).
extern double g_devicePixelRatio;

// The virtual screens, in logical pixels, side by side.
struct VirtualScreen {
    const char* name;
    QSize logical;
};
inline const std::vector<VirtualScreen>& VirtualScreens() {
    static const std::vector<VirtualScreen> screens = {{"small", {1280, 720}},
                                                       {"large", {1920, 1080}}};
    return screens;
}

// A desktop panel takes this much of the bottom of each screen.
inline constexpr int kPanelHeight = 48;

// The offscreen platform's screen list: sizes in device pixels.
inline QByteArray OffscreenScreensJson(double dpr) {
    QByteArray json = "{\"screens\": [";
    int x = 0;
    bool first = true;
    for (const VirtualScreen& s : VirtualScreens()) {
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

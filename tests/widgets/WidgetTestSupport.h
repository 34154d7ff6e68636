#pragma once

#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace keylume::testing {

// The QApplication every widget test needs; made once, on first use, on the
// offscreen platform unless the environment names another.
inline QApplication& App() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "widget-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The widget as it paints itself, on black, at a device pixel ratio.
inline QImage RenderWidget(QWidget& widget, qreal dpr = 1) {
    QImage image(widget.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    widget.render(&image);
    return image;
}

// The mouse moving to `p` over the widget, no button held.
inline void MoveMouse(QWidget& widget, QPoint p) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// The shared scratch folder, giving written paths as the widgets take them.
class ScratchFolder : public TempFolder {
  public:
    QString Write(const std::string& name, const std::string& text) const {
        return QString::fromStdString(TempFolder::Write(name, text));
    }
};

}  // namespace keylume::testing

#include <gtest/gtest.h>

#include <QApplication>

#include "tests/ui_macro/MacroTestSupport.h"

// The widgets need an application object. Without a display (test discovery,
// CI) the offscreen platform is chosen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    keylume::testing::App();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

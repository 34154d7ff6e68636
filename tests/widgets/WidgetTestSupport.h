#pragma once

#include <stdlib.h>

#include <QApplication>
#include <QString>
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

// The shared scratch folder, giving written paths as the widgets take them.
class ScratchFolder : public TempFolder {
  public:
    QString Write(const std::string& name, const std::string& text) const {
        return QString::fromStdString(TempFolder::Write(name, text));
    }
};

}  // namespace keylume::testing

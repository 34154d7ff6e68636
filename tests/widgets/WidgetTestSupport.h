#pragma once

#include <stdlib.h>

#include <QApplication>
#include <QString>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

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

// A fresh folder under KEYLUME_TEST_TMP for one test, removed afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::filesystem::create_directories(KEYLUME_TEST_TMP);
        std::string pattern = std::string(KEYLUME_TEST_TMP) + "/widgets-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

    // Writes `text` to `name` inside the folder and returns the full path.
    QString Write(const std::string& name, const std::string& text) const {
        const std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary) << text;
        return QString::fromStdString(file);
    }

  private:
    std::string path_;
};

}  // namespace keylume::testing

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QString>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/LayoutLoader.h"
#include "app/MenuResource.h"
#include "app/MessageBox.h"
#include "app/ResourceIndex.h"
#include "app/TranslatorManager.h"
#include "device/HidInterfaces.h"
#include "device/SimulatedKeyboard.h"
#include "settings/AppConfig.h"
#include "settings/KeyAssignmentStore.h"
#include "settings/LightingSettings.h"
#include "settings/MacroLibrary.h"
#include "settings/SideLightSettings.h"
#include "settings/UserOptions.h"
#include "ui/main/MainDlg.h"
#include "ui/widgets/CoordButtonImage.h"

namespace keylume::testing {

// The ids the simulated keyboard and config.xml share in these tests.
inline constexpr int kVid = 0x4B4C;
inline constexpr int kPid = 0x0001;
inline constexpr int kInterface = 1;
inline constexpr int kCollection = 2;

inline void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

inline std::string ReadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// The eight bytes of a report as the simulated keyboard's log writes them.
inline std::string Hex(const SimReport& r) {
    std::string line = SimulatedKeyboard::FormatLogLine(std::chrono::milliseconds(0), r);
    return line.substr(line.find(' ') + 1);  // "set 07 FF ..."
}

inline std::vector<std::string> HexLog(const SimulatedKeyboard& sim) {
    std::vector<std::string> lines;
    for (const SimReport& r : sim.Reports()) lines.push_back(Hex(r));
    return lines;
}

// A resource set of its own for each test, the real main window layout in it,
// with small menus, translations and a three-key positions file; settings files
// in the same scratch folder; the simulated keyboard as the device; message
// boxes and menus answered by the test.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        folder_ = std::string(KEYLUME_TEST_TMP) + "/ui_main/" + name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ + "/uires/layout");
        WriteResources();

        RegisterProgramWidgetClasses();
        ASSERT_TRUE(GetResourceIndex().Load(QString::fromStdString(folder_ + "/uires")))
            << GetResourceIndex().ErrorString().toStdString();
        CoordButtonImage::SetResourceResolver(
            [](const QString& n) { return GetResourceIndex().FilePath(n); });

        translators_ = std::make_unique<TranslatorManager>(GetResourceIndex());
        SetTranslatorManager(translators_.get());
        translators_->InstallLanguage(false);

        AppConfig& config = GetAppConfig();
        config = AppConfig{};
        config.vid = kVid;
        config.pid = kPid;
        config.usbInterface = kInterface;
        config.subdevice = kCollection;

        LoadLightingSettings(GetLightingSettings(), File("ledeffect.xml"));
        LoadSideLightSettings(GetSideLightSettings(), File("sidemodel.xml"));
        KeyAssignmentStore& store = GetKeyAssignmentStore();
        store.records.clear();
        store.filePath = File("record.xml");
        GetUserOptions() = UserOptions{};  // every option off, nothing stored
        MacroLibrary& macros = GetMacroLibrary();
        macros = MacroLibrary{};
        macros.filePath = File("macro.xml");

        SimulatedKeyboardOptions options = SimulatedKeyboardOptionsFor(config);
        sim_ = std::make_unique<SimulatedKeyboard>(options);

        SetMessageBoxHook([this](const MessageBoxRequest& r) {
            boxes_.push_back(r);
            return answer_;
        });
        SetMenuHook([this](QMenu& menu, const QPoint& at) -> QAction* {
            menuShownAt_ = at;
            ++menusShown_;
            for (QAction* a : menu.actions()) {
                const auto command = MenuResource::CommandOf(a);
                if (command && command->id == menuChoice_) return a;
            }
            return nullptr;
        });
    }

    void TearDown() override {
        window_.reset();
        SetMessageBoxHook({});
        SetMenuHook({});
        SetTranslatorManager(nullptr);
        translators_.reset();
        CoordButtonImage::SetResourceResolver({});
        sim_.reset();
    }

    std::string File(const std::string& name) const { return folder_ + "/" + name; }

    // Builds the window and initialises it, as start-up does.
    CMainDlg& Start() {
        HidBackend* backend = backend_ ? backend_ : sim_.get();
        MainDlgSetup setup{backend, hostServices_, [this] { return trayAvailable_; }};
        window_ = std::make_unique<CMainDlg>(setup);
        window_->SetResumeTimings(resumeTimings_);
        EXPECT_TRUE(window_->IsLayoutLoaded());
        window_->OnInitDialog();
        if (!window_->IsWindowDestroyed()) window_->show();
        return *window_;
    }

    // Runs the event loop until `done` holds or `timeout` passes. The limit is
    // generous: a loaded machine (sanitizers, a VM test beside) is slow, and a
    // condition that holds ends the wait at once.
    static bool WaitFor(const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            QTest::qWait(10);
        }
        return true;
    }

    template <class T = QWidget>
    T* Widget(const char* name) {
        return qobject_cast<T*>(window_->FindChildWidget(QString::fromLatin1(name)));
    }

    QString LabelText(const char* name);
    void Click(const char* name);

    std::string folder_;
    std::unique_ptr<TranslatorManager> translators_;
    std::unique_ptr<SimulatedKeyboard> sim_;
    HidBackend* backend_ = nullptr;          // another backend than sim_, when set
    IHostServices* hostServices_ = nullptr;  // the window's key strokes go nowhere without
    bool trayAvailable_ = true;              // what the window is told about the desktop
    ResumeTimings resumeTimings_;
    std::unique_ptr<CMainDlg> window_;
    std::vector<MessageBoxRequest> boxes_;
    QMessageBox::StandardButton answer_ = QMessageBox::Ok;
    int menuChoice_ = 0;
    int menusShown_ = 0;
    QPoint menuShownAt_;

  private:
    void WriteResources();
};

}  // namespace keylume::testing

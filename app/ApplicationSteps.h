#pragma once

#include <QApplication>
#include <QString>
#include <memory>

#include "app/CommandLine.h"
#include "app/QtHookDispatcher.h"
#include "app/SingleInstance.h"
#include "app/StartupSequence.h"

namespace keylume {

class CMainDlg;
class HidBackend;
class LightingDbusService;
class ResumeWatcher;
class WindowLightingRemote;
class SimulatedKeyboard;
class TranslatorManager;
class UnixSignalBridge;

// The real start-up steps of the program: Qt, the resource set, settings,
// the evdev keyboard hook, the lock file and socket, the keyboard (hidraw or
// simulated) and the main window.
class ApplicationSteps : public IStartupSteps {
  public:
    // `commandLine` with its folders made absolute already.
    ApplicationSteps(QApplication& app, CommandLine commandLine, UnixSignalBridge& signalBridge);
    ~ApplicationSteps() override;

    bool LoadResources() override;
    void LoadConfigAndTranslator() override;
    void RegisterWidgetClasses() override;
    void InstallKeyboardHook() override;
    void LoadSettingsFiles() override;
    SingleInstance::Result AcquireSingleInstance() override;
    void CreateMainWindow() override;
    bool InitMainWindow() override;
    void ShowMainWindow(bool hidden) override;
    int RunEventLoop() override;
    void Shutdown() override;

  private:
    // Offers the window's lighting on the session bus, for scripts.
    void StartDbusService();
    // Tells the window of suspend and resume, from logind on the system bus.
    void StartResumeWatcher();

    QApplication& app_;
    CommandLine commandLine_;
    UnixSignalBridge& signalBridge_;
    QtHookDispatcher hookDispatcher_;
    std::unique_ptr<TranslatorManager> translators_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<HidBackend> hidBackend_;
    SimulatedKeyboard* simulated_ = nullptr;  // hidBackend_ when it is the simulated keyboard
    std::unique_ptr<CMainDlg> window_;
    std::unique_ptr<WindowLightingRemote> remote_;
    std::unique_ptr<LightingDbusService> dbusService_;
    std::unique_ptr<ResumeWatcher> resumeWatcher_;
};

}  // namespace keylume

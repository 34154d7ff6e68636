#pragma once

#include "app/CommandLine.h"
#include "app/SingleInstance.h"

namespace keylume {

// The steps of start-up, in the order RunStartup takes them. Each is a
// service of another subsystem; main() gives the real ones, tests fakes.
class IStartupSteps {
  public:
    virtual ~IStartupSteps() = default;
    // The resource set "uires" with its index and the main window's layout.
    // False, after a message on standard error, when either is missing.
    virtual bool LoadResources() = 0;
    // config.xml into AppConfig, then the translator it selects.
    virtual void LoadConfigAndTranslator() = 0;
    // The program's widget classes, made known to the layout loader.
    virtual void RegisterWidgetClasses() = 0;
    // The keyboard hook; a failure leaves the program without host-side keys.
    virtual void InstallKeyboardHook() = 0;
    // macro.xml, record.xml, sidemodel.xml, ledeffect.xml, in this order.
    virtual void LoadSettingsFiles() = 0;
    // HandedOver: another instance runs and was asked to show itself.
    virtual SingleInstance::Result AcquireSingleInstance() = 0;
    // Constructs the main window (not yet initialised).
    virtual void CreateMainWindow() = 0;
    // Initialises it; false when it ended itself (no keyboard) or when its
    // layout does not load.
    virtual bool InitMainWindow() = 0;
    // Centres it on its screen and shows it, or keeps it hidden.
    virtual void ShowMainWindow(bool hidden) = 0;
    // Until the main window is gone; the loop's result.
    virtual int RunEventLoop() = 0;
    // Destroys the main window, then the rest start-up made, then drops the
    // single-instance lock.
    virtual void Shutdown() = 0;
};

// Exit codes of start-up other than the event loop's.
inline constexpr int kExitHandedOver = 0;
inline constexpr int kExitNoResources = 1;
inline constexpr int kExitNoKeyboard = 1;  // also a main layout that does not load

// Runs the steps in order and returns the process exit code. A later start
// that finds an instance running still loads every settings file (which may
// write missing lighting files) before it hands over and returns 0.
int RunStartup(IStartupSteps& steps, const CommandLine& commandLine);

}  // namespace keylume

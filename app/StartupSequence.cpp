#include "app/StartupSequence.h"

namespace keylume {

int RunStartup(IStartupSteps& steps, const CommandLine& commandLine) {
    if (!steps.LoadResources()) return kExitNoResources;
    steps.LoadConfigAndTranslator();
    steps.RegisterWidgetClasses();
    steps.InstallKeyboardHook();
    steps.LoadSettingsFiles();
    // Failed means no private folder for the lock: the program still runs,
    // only without the single-instance check.
    if (steps.AcquireSingleInstance() == SingleInstance::Result::HandedOver) return kExitHandedOver;

    const bool hidden = commandLine.StartsHidden();
    steps.CreateMainWindow();
    int exitCode = kExitNoKeyboard;
    // Without a keyboard the window has said so and ended itself; the event
    // loop would never end then, so it is not entered.
    if (steps.InitMainWindow()) {
        steps.ShowMainWindow(hidden);
        exitCode = steps.RunEventLoop();
    }
    steps.Shutdown();
    return exitCode;
}

}  // namespace keylume

#include "keys/LinuxKeyboardHook.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "keys/EvdevKeyEventSource.h"
#include "keys/KeyAccessHelp.h"
#include "keys/KeyFunctionsStatus.h"
#include "keys/KeyboardHook.h"
#include "keys/LinuxHostServices.h"
#include "keys/LinuxVirtualKeyboard.h"

namespace keylume {
namespace {

struct LinuxHook {
    std::unique_ptr<LinuxVirtualKeyboard> keyboard;
    std::unique_ptr<EvdevKeyEventSource> source;
};

LinuxHook& TheLinuxHook() {
    static LinuxHook hook;
    return hook;
}

LinuxHostServices& TheServices() {
    static LinuxHostServices services;
    return services;
}

// At exit: release held keys and ungrab before the objects go away.
void UninstallAtExit() {
    UninstallKeyboardHook();
    TheServices().SetVirtualKeyboard(nullptr);
}

}  // namespace

bool InstallLinuxKeyboardHook(IHookDispatcher& dispatcher, std::chrono::milliseconds verdictTimeout) {
    if (IsKeyboardHookInstalled()) return true;
    LinuxHook& hook = TheLinuxHook();
    if (!hook.keyboard) {
        std::string error;
        hook.keyboard = LinuxVirtualKeyboard::Create(error);
        if (!hook.keyboard) {
            std::fprintf(stderr, "keylume: key assignments are off: %s; %s\n", error.c_str(),
                         kKeyAccessHelp);
            NoteKeyFunctionsOff(KeyFunctionsOffReason::VirtualKeyboard, error);
            return false;
        }
        hook.source = std::make_unique<EvdevKeyEventSource>(*hook.keyboard);
        // Everything the exit handler uses exists before it is registered,
        // so it is destroyed only after the handler ran.
        static const bool registered = (TheServices(), std::atexit(UninstallAtExit) == 0);
        (void)registered;
    }
    if (!InstallKeyboardHook(*hook.source, dispatcher, verdictTimeout)) {
        // No stray virtual keyboard is left on the desktop.
        hook.source.reset();
        hook.keyboard.reset();
        // The source has said why on standard error; unreadable event nodes
        // are the cause a user can mend.
        NoteKeyFunctionsOff(KeyFunctionsOffReason::KeyboardNodes);
        return false;
    }
    TheServices().SetVirtualKeyboard(hook.keyboard.get());
    return true;
}

IHostServices& GetLinuxHostServices() {
    return TheServices();
}

}  // namespace keylume

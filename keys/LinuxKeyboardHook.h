#pragma once

#include "keys/IHookDispatcher.h"
#include "keys/IHostServices.h"
#include "keys/KeyboardHook.h"

namespace keylume {

// Start-up's hook install: creates the utility's uinput virtual keyboard,
// grabs every keyboard (and those that arrive later) and installs the
// keyboard hook over them, posting events to the UI thread through
// `dispatcher`, which must live until the hook is uninstalled. At exit the
// keyboards are released again. False, with one line on standard error saying
// which access is missing and how to grant it, when /dev/uinput or the
// keyboards' event nodes cannot be opened; the rest of the utility works
// without it. `verdictTimeout` as for InstallKeyboardHook.
bool InstallLinuxKeyboardHook(IHookDispatcher& dispatcher,
                              std::chrono::milliseconds verdictTimeout = kHookVerdictTimeout);

// The host services of the process: strokes on the same virtual keyboard (when
// the hook is not installed they go nowhere), program launch, session lock.
IHostServices& GetLinuxHostServices();

}  // namespace keylume

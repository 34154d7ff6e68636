/*
 * Carries out the host actions on Linux. Key strokes go to the virtual keyboard set through
 * SetVirtualKeyboard. OpenPath either starts a program through the process launcher or hands the
 * path to xdg-open. The lock and sleep calls pass straight through.
 */
#include "keys/LinuxHostServices.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "keys/KeyTable.h"
#include "keys/KeyboardHookTypes.h"
#include "keys/ProcessLauncher.h"
#include "keys/ShellWords.h"

namespace keylume {

void LinuxHostServices::SendKeyStroke(uint8_t vk, uint32_t /*scanCode*/, uint32_t flags,
                                      uint32_t /*extraInfo*/) {
    // The virtual keyboard is never grabbed, so its strokes never come back
    // through the hook: the marker needs no carrier here.
    IVirtualKeyboard* keyboard = keyboard_.load();
    // Until a keyboard is set, and again after it is cleared at exit, strokes are dropped.
    if (!keyboard) return;
    // The extended flag picks between keys that share a virtual key code, and a code with no table
    // entry is dropped.
    const KeyTableEntry* key = FindKeyByVirtualKey(vk, (flags & KEYEVENTF_EXTENDEDKEY) != 0);
    if (!key) return;
    // Every stroke other than a key-up goes out as a down, which WriteKey turns into a repeat when
    // the key is already held.
    keyboard->WriteKey(key->evdevCode, (flags & KEYEVENTF_KEYUP) ? 0 : 1);
}

void LinuxHostServices::OpenPath(const char* path, const char* arguments) {
    if (!path) {
        std::fprintf(stderr, "keylume: function key not started: it names no program\n");
        return;
    }
    std::vector<std::string> argv;
    if (!ResolveExecutable(path).empty()) {
        auto words = SplitShellWords(arguments ? arguments : "");
        if (!words) {
            std::fprintf(stderr,
                         "keylume: %s not started: a quote in its arguments is not closed\n", path);
            return;
        }
        argv.push_back(path);
        argv.insert(argv.end(), words->begin(), words->end());
    } else {
        // The arguments are not passed on to xdg-open.
        argv = {"xdg-open", path};
    }
    std::string error;
    if (!LaunchDetached(argv, error))
        std::fprintf(stderr, "keylume: could not start %s: %s\n", argv[0].c_str(), error.c_str());
}

void LinuxHostServices::LockWorkStation() {
    LockSession(lockMethods_);
}

void LinuxHostServices::Sleep(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace keylume

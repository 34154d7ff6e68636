#pragma once

#include <chrono>
#include <vector>

#include "app/remote/DirectLightingRemote.h"
#include "device/NamedLock.h"
#include "device/SimulatedKeyboard.h"
#include "settings/AppConfig.h"
#include "settings/SettingsPaths.h"
#include "tests/settings/TempFolder.h"

namespace keylume::testing {

// The keyboard's identity as the shipped config.xml gives it.
inline AppConfig KeyboardConfig() {
    AppConfig config;
    config.vid = 0x4B4C;
    config.pid = 0x0001;
    config.usbInterface = 1;
    config.subdevice = 2;
    return config;
}

// A clock that moves only when waited on, and remembers the waits.
struct FakeClock {
    std::chrono::milliseconds time{1000};
    std::vector<std::chrono::milliseconds> waits;

    ReportClock Clock() {
        return {[this] { return time; },
                [this](std::chrono::milliseconds duration) {
                    waits.push_back(duration);
                    time += duration;
                }};
    }
};

// A settings folder of its own, a simulated keyboard that matches the config,
// and a verb lock and clock of the test's own.
struct RemoteFixture {
    TempFolder folder;
    SettingsPaths paths = SettingsPaths::InFolder(folder.path());
    AppConfig config = KeyboardConfig();
    SimulatedKeyboard keyboard{SimulatedKeyboardOptionsFor(config)};
    NamedLock lock{"verbs", folder.File("verbs.lock")};
    FakeClock clock;

    // What one verb process would use.
    DirectLightingRemote Remote() {
        return DirectLightingRemote(paths, config, keyboard, lock, clock.Clock());
    }
};

}  // namespace keylume::testing

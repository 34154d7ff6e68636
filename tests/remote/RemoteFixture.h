#pragma once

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

// A settings folder of its own and a simulated keyboard that matches the config.
struct RemoteFixture {
    TempFolder folder;
    SettingsPaths paths = SettingsPaths::InFolder(folder.path());
    AppConfig config = KeyboardConfig();
    SimulatedKeyboard keyboard{SimulatedKeyboardOptionsFor(config)};
};

}  // namespace keylume::testing

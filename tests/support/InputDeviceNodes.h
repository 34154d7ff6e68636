#pragma once

// Finding input devices by name, for the tests of the real evdev/uinput path.
#include <filesystem>
#include <fstream>
#include <string>

namespace keylume::testing {

// The event node (/dev/input/eventN) of the input device with this name, or empty.
inline std::string EventNodeNamed(const std::string& name) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/input", ec)) {
        const std::string node = entry.path().filename().string();
        if (node.rfind("event", 0) != 0) continue;
        std::ifstream in(entry.path() / "device" / "name");
        std::string text;
        std::getline(in, text);
        if (text == name) return "/dev/input/" + node;
    }
    return {};
}

}  // namespace keylume::testing

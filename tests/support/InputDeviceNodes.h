#pragma once

// Finding input devices by name, for the tests of the real evdev/uinput path.
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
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

// Whether someone else holds the grab of this event node. Probing takes the
// grab for a moment: ask only once the grabbing program has taken it or is done.
inline bool IsGrabbedByAnother(const std::string& node) {
    const int fd = open(node.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool busy = ioctl(fd, EVIOCGRAB, 1) != 0 && errno == EBUSY;
    if (!busy) ioctl(fd, EVIOCGRAB, 0);
    close(fd);
    return busy;
}

}  // namespace keylume::testing

// keylume-virtual-keyboard: a uhid keyboard that answers like the real one,
// for trying the utility on a machine without the keyboard.
//
//   keylume-virtual-keyboard [--vid HEX] [--pid HEX] [--firmware HEX]
//
// It runs until SIGINT or SIGTERM and prints every report it receives.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "tools/virtual-keyboard/UhidKeyboard.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: keylume-virtual-keyboard [--vid HEX] [--pid HEX] [--firmware HEX]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    keylume::UhidKeyboardOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const unsigned long value = std::strtoul(argv[++i], nullptr, 16);
        if (arg == "--vid")
            options.vid = static_cast<uint32_t>(value);
        else if (arg == "--pid")
            options.pid = static_cast<uint32_t>(value);
        else if (arg == "--firmware")
            options.firmwareVersion = static_cast<uint16_t>(value);
        else
            return Usage();
    }
    options.log = stdout;

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    keylume::UhidKeyboard keyboard(options);
    if (!keyboard.Create()) {
        std::fprintf(stderr, "keylume-virtual-keyboard: %s\n", keyboard.Error().c_str());
        return 1;
    }
    std::printf("virtual keyboard %04x:%04x, firmware %x.%x; Ctrl+C ends it\n", options.vid,
                options.pid, options.firmwareVersion >> 8, options.firmwareVersion & 0xFF);
    std::fflush(stdout);
    while (!stopRequested) ::pause();
    return 0;
}

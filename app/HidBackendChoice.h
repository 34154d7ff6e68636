#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "device/HidBackend.h"

namespace keylume {

class SimulatedKeyboard;
struct AppConfig;

// The keyboard's backend as the command line chooses it: the simulated
// keyboard (--simulate, with --sim-firmware and --sim-log) or the Linux
// hidraw backend; with KEYLUME_SIMULATE_IF_ABSENT=1 in the environment the
// simulated one stands in when no keyboard of `config` is present.
struct HidBackendChoice {
    std::unique_ptr<HidBackend> backend;
    SimulatedKeyboard* simulated = nullptr;  // the backend when it is the simulated keyboard
};

HidBackendChoice CreateHidBackend(const CommandLine& commandLine, const AppConfig& config);

// Milliseconds since MarkProgramStart(): the clock of the simulated keyboard's log.
void MarkProgramStart();

}  // namespace keylume

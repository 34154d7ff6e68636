/*
 * Picks the keyboard backend for the run: the simulated keyboard when the command line asks for
 * it, else the Linux hidraw backend. When the environment asks for a fallback, the hidraw backend
 * is probed once for a matching keyboard. The simulated keyboard's log clock counts from
 * g_programStart.
 */
#include "app/HidBackendChoice.h"

#include <QFile>
#include <QtGlobal>
#include <chrono>
#include <cstdio>

#include "device/HidInterfaces.h"
#include "device/HidPath.h"
#include "device/LinuxHidBackend.h"
#include "device/SimulatedKeyboard.h"
#include "settings/AppConfig.h"

namespace keylume {
namespace {

// Set by `make run` (tools/run-keylume.sh): without a connected keyboard the
// simulated one stands in, so the window can be tried on any machine.
constexpr char kSimulateIfAbsentVariable[] = "KEYLUME_SIMULATE_IF_ABSENT";

// Set during static initialisation, so the clock runs from process start until MarkProgramStart
// resets it.
std::chrono::steady_clock::time_point g_programStart = std::chrono::steady_clock::now();

}  // namespace

void MarkProgramStart() {
    g_programStart = std::chrono::steady_clock::now();
}

HidBackendChoice CreateHidBackend(const CommandLine& commandLine, const AppConfig& config) {
    HidBackendChoice choice;
    const auto makeSimulated = [&] {
        SimulatedKeyboardOptions options = SimulatedKeyboardOptionsFor(config);
        options.firmwareVersion = commandLine.simFirmware;
        options.logPath = QFile::encodeName(commandLine.simLog).toStdString();
        // Elapsed milliseconds since the mark, read again on each call.
        options.clock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - g_programStart);
        };
        auto simulated = std::make_unique<SimulatedKeyboard>(std::move(options));
        choice.simulated = simulated.get();
        choice.backend = std::move(simulated);
    };
    if (commandLine.simulate) {
        makeSimulated();
        return choice;
    }
    choice.backend = std::make_unique<LinuxHidBackend>();
    // The probe runs only when the variable reads as a non-zero integer. If nothing matches,
    // makeSimulated replaces the hidraw backend in `choice`.
    if (qEnvironmentVariableIntValue(kSimulateIfAbsentVariable) != 0 &&
        FindHidInterfaces(*choice.backend, MakeDeviceFilter(config)).empty()) {
        std::fprintf(stderr, "keylume: no keyboard found, the simulated keyboard stands in\n");
        makeSimulated();
    }
    return choice;
}

}  // namespace keylume

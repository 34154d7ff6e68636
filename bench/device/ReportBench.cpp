// Host-side cost of what a lighting change and a device search do besides the
// I/O: path parsing, descriptor parsing and a paced report to the simulated
// keyboard.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "device/HidDevice.h"
#include "device/HidPath.h"
#include "device/ReportDescriptor.h"
#include "device/SimulatedKeyboard.h"
#include "protocol/LightingCommands.h"
#include "protocol/PacedReport.h"
#include "settings/LightingSettings.h"
#include "tools/virtual-keyboard/VirtualKeyboardDescriptor.h"

namespace keylume {
namespace {

void BM_ParseHidPath(benchmark::State& state) {
    const std::string path = "hid#vid_4b4c&pid_0001&mi_01&col02#/dev/hidraw3";
    for (auto _ : state) benchmark::DoNotOptimize(ParseHidPath(path));
}
BENCHMARK(BM_ParseHidPath);

void BM_ParseDescriptor(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseTopLevelCollections(kVirtualKeyboardDescriptor,
                                                          sizeof kVirtualKeyboardDescriptor));
}
BENCHMARK(BM_ParseDescriptor);

// Builds the effect report from the settings and sends it through the
// HidDevice (its named lock included) to the simulated keyboard; the clock
// is moved on so that no pacing wait happens.
void BM_PacedEffectReport(benchmark::State& state) {
    SimulatedKeyboard keyboard;
    HidDevice device(keyboard);
    if (!device.Open(keyboard.Path())) {
        state.SkipWithError("simulated keyboard did not open");
        return;
    }
    LightingSettings lighting;
    ProtocolContext context;
    context.device = &device;
    context.lighting = &lighting;
    std::chrono::milliseconds now{0};
    context.now = [&] { return now; };
    context.sleep = [](std::chrono::milliseconds) {};
    for (auto _ : state) {
        now += kReportSpacing;
        SendEffect(context, 20);
        if (state.iterations() % 4096 == 0) {
            state.PauseTiming();
            keyboard.ClearReports();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PacedEffectReport);

}  // namespace
}  // namespace keylume

BENCHMARK_MAIN();

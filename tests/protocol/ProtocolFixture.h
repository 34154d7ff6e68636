#pragma once

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "device/HidDevice.h"
#include "device/SimulatedKeyboard.h"
#include "protocol/ProtocolContext.h"
#include "protocol/Report.h"
#include "settings/LightingSettings.h"
#include "settings/SideLightSettings.h"

namespace keylume::testing {

// The simulated keyboard opened through a HidDevice, a context on a fake
// clock whose sleeps advance it, and settings of the test's own.
class ProtocolFixture : public ::testing::Test {
  protected:
    ProtocolFixture() {
        context.device = &device;
        context.lighting = &lighting;
        context.sideLight = &sideLight;
        context.now = [this] { return now; };
        context.sleep = [this](std::chrono::milliseconds d) {
            sleeps.push_back(d);
            now += d;
        };
        context.lastReportTime = now;
    }
    void OpenKeyboard() { ASSERT_TRUE(device.Open(keyboard.Path())); }
    // The bytes of every report the keyboard took, in order.
    std::vector<Report> Sent() const {
        std::vector<Report> sent;
        for (const SimReport& report : keyboard.Reports()) sent.push_back(report.bytes);
        return sent;
    }

    SimulatedKeyboard keyboard;
    HidDevice device{keyboard};
    LightingSettings lighting;
    SideLightSettings sideLight;
    std::chrono::milliseconds now{100000};
    std::vector<std::chrono::milliseconds> sleeps;
    ProtocolContext context;
};

}  // namespace keylume::testing

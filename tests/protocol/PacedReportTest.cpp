/*
 * Tests the pacing that keeps at least 100 ms between reports on the fixture's fake clock.
 * SendPacedReport sleeps for whatever remains of the spacing, measured from
 * context.lastReportTime, and then sets that time to now. It does this even when no device takes
 * the report. NoteReportTime marks a moment, such as a keyboard arrival, that the next report must
 * also keep its distance from.
 */
#include "protocol/PacedReport.h"

#include <gtest/gtest.h>

#include "ProtocolFixture.h"
#include "protocol/LightingCommands.h"

namespace keylume {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;
using PacedReportTest = testing::ProtocolFixture;

const Report kEffect{0x07, 0xFF, 0xFF, 0x14, 0x05, 0x01, 0x00, 0x00};

// The second report comes 30 ms after the first, so it sleeps the remaining 70 ms and ends exactly
// 100 ms after the first.
TEST_F(PacedReportTest, KeepsOneHundredMillisecondsBetweenReports) {
    OpenKeyboard();
    context.lastReportTime = now - 2s;
    SendPacedReport(context, kEffect);  // long after the previous one: at once
    const Ms first = now;
    now += 30ms;
    SendPacedReport(context, kEffect);  // 30 ms later: waits the other 70
    EXPECT_EQ(sleeps, std::vector<Ms>{70ms});
    EXPECT_EQ(now - first, 100ms);
    EXPECT_EQ(context.lastReportTime, now);
    now += 100ms;
    SendPacedReport(context, kEffect);  // exactly the spacing: no wait
    EXPECT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(Sent().size(), 3u);
}

// The report comes 10 ms after the noted arrival, so it waits the remaining 90 ms.
TEST_F(PacedReportTest, TheFirstReportAfterAnArrivalWaitsFromTheArrival) {
    OpenKeyboard();
    now += 5s;
    NoteReportTime(context);  // the keyboard arrived
    now += 10ms;
    SendEffect(context, 20);
    EXPECT_EQ(sleeps, std::vector<Ms>{90ms});
}

// With no open device, the wait and the time update still happen. The second attempt, 50 ms after
// the first, therefore waits 50 ms.
TEST_F(PacedReportTest, WithoutAKeyboardStillWaitsAndMovesTheTimeOn) {
    // Never opened.
    now += 20ms;
    SendPacedReport(context, kEffect);
    EXPECT_EQ(sleeps, std::vector<Ms>{80ms});
    EXPECT_EQ(context.lastReportTime, now);
    now += 50ms;
    SendPacedReport(context, kEffect);  // measured from the attempt before
    EXPECT_EQ(sleeps, (std::vector<Ms>{80ms, 50ms}));
    EXPECT_TRUE(Sent().empty());

    ProtocolContext noDevice = context;
    noDevice.device = nullptr;
    SendPacedReport(noDevice, kEffect);
    EXPECT_EQ(noDevice.lastReportTime, now);
}

// A last report time 10 s in the future caps the wait at a single 100 ms spacing.
TEST_F(PacedReportTest, AClockBehindTheLastReportWaitsOneSpacingAtMost) {
    context.lastReportTime = now + 10s;
    SendPacedReport(context, kEffect);
    EXPECT_EQ(sleeps, std::vector<Ms>{100ms});
}

// Uses the real steady clock, so the check only requires at least the slept time to pass.
TEST(SteadyClock, RealClockAndSleepMoveForward) {
    const Ms before = SteadyMilliseconds();
    SleepMilliseconds(2ms);
    EXPECT_GE(SteadyMilliseconds() - before, 2ms);
}

}  // namespace
}  // namespace keylume

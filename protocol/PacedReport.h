#pragma once

#include <chrono>
#include <functional>

#include "protocol/ProtocolContext.h"
#include "protocol/Report.h"

namespace keylume {

inline constexpr std::chrono::milliseconds kReportSpacing{100};

// Sleeps until kReportSpacing has passed since `last` on the `now` clock. A
// reading behind `last` (not expected of a steady clock) still waits no longer
// than one spacing.
void WaitForReportSpacing(std::chrono::milliseconds last,
                          const std::function<std::chrono::milliseconds()>& now,
                          const std::function<void(std::chrono::milliseconds)>& sleep);

// Sends a Lighting report as a feature report at least kReportSpacing after
// the previous paced one, then notes the time whether or not it was taken.
void SendPacedReport(ProtocolContext& context, const Report& report);

}  // namespace keylume

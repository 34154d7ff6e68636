/*
 * Keeps paced feature reports at least kReportSpacing apart, using the context's own clock and
 * sleep functions.
 */
#include "protocol/PacedReport.h"

#include <algorithm>

#include "device/HidDevice.h"

namespace keylume {

void WaitForReportSpacing(std::chrono::milliseconds last,
                          const std::function<std::chrono::milliseconds()>& now,
                          const std::function<void(std::chrono::milliseconds)>& sleep) {
    const std::chrono::milliseconds elapsed = now() - last;
    // With 30 ms elapsed this sleeps 70 ms. When the clock reads behind `last`, the wait is
    // clamped to one spacing.
    if (elapsed < kReportSpacing) sleep(std::min(kReportSpacing - elapsed, kReportSpacing));
}

void SendPacedReport(ProtocolContext& context, const Report& report) {
    WaitForReportSpacing(context.lastReportTime, context.now, context.sleep);
    if (context.device) context.device->SetFeature(report.data());
    context.lastReportTime = context.now();
}

}  // namespace keylume

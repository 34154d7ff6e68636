#include "protocol/PacedReport.h"

#include <algorithm>

#include "device/HidDevice.h"

namespace keylume {

void SendPacedReport(ProtocolContext& context, const Report& report) {
    const std::chrono::milliseconds elapsed = context.now() - context.lastReportTime;
    if (elapsed < kReportSpacing) {
        // A reading behind lastReportTime (not expected of a steady clock)
        // still waits no longer than one spacing.
        context.sleep(std::min(kReportSpacing - elapsed, kReportSpacing));
    }
    if (context.device) context.device->SetFeature(report.data());
    context.lastReportTime = context.now();
}

}  // namespace keylume

/*
 * Turns lighting settings into Lighting reports and sends them. Each builder looks up the settings
 * for an entry number in the context's settings, or in the process-wide ones when the context
 * names none. SendEffect and SendSideLight pace their reports through SendPacedReport.
 */
#include "protocol/LightingCommands.h"

#include "device/HidDevice.h"
#include "protocol/PacedReport.h"
#include "settings/LightingSettings.h"
#include "settings/SideLightSettings.h"

namespace keylume {

namespace {

LightingSettings& LightingOf(const ProtocolContext& context) {
    return context.lighting ? *context.lighting : GetLightingSettings();
}

SideLightSettings& SideLightOf(const ProtocolContext& context) {
    return context.sideLight ? *context.sideLight : GetSideLightSettings();
}

}  // namespace

Report BuildEffectReport(int effect, const EffectSettings& settings) {
    const uint8_t loader = settings.selection >= 1 && settings.selection <= 3
                               ? static_cast<uint8_t>(settings.selection - 1)
                               : settings.selection;
    return Report{kReportId,
                  static_cast<uint8_t>(ReportCommand::Lighting),
                  0xFF,
                  static_cast<uint8_t>(effect),
                  settings.brightness,
                  settings.speed,
                  loader,
                  settings.direction};
}

Report BuildSideLightReport(int mode, const SideModeSettings& settings) {
    const uint8_t levelAndMode =
        static_cast<uint8_t>((settings.bits & 0xF0) | (static_cast<unsigned>(mode) & 0x0F));
    return Report{kReportId,    static_cast<uint8_t>(ReportCommand::Lighting),
                  0xFF,         kSideLightTarget,
                  0x00,         0x00,
                  levelAndMode, 0x00};
}

// Byte 3 (and the low bits of the side report) carry the number as passed,
// so -1 sends the selected entry's settings with 0xFF / 0xF there.
std::optional<Report> EffectReportFor(const ProtocolContext& context, int n) {
    const std::optional<EffectSettings> effect = GetEffect(LightingOf(context), n);
    // An entry number GetEffect has no settings for sends nothing.
    if (!effect) return std::nullopt;
    return BuildEffectReport(n, *effect);
}

std::optional<Report> SideLightReportFor(const ProtocolContext& context, int m) {
    const std::optional<SideModeSettings> mode = GetSideMode(SideLightOf(context), m);
    if (!mode) return std::nullopt;
    return BuildSideLightReport(m, *mode);
}

void SendEffect(ProtocolContext& context, int n) {
    if (const std::optional<Report> report = EffectReportFor(context, n))
        SendPacedReport(context, *report);
}

void SendSideLight(ProtocolContext& context, int m) {
    if (const std::optional<Report> report = SideLightReportFor(context, m))
        SendPacedReport(context, *report);
}

void ReapplyEffectTask(ProtocolContext& context, int n) {
    const std::optional<Report> report = EffectReportFor(context, n);
    // Unlike SendEffect, this writes at once, without waiting for the report spacing and without
    // noting the report time.
    if (report && context.device) context.device->SetFeature(report->data());
}

// Only evaluates SideLightOf: with no side-light settings in the context, the process-wide ones
// are fetched, and nothing is sent.
void EnsureSideSettingsTask(ProtocolContext& context) {
    (void)SideLightOf(context);
}

}  // namespace keylume

/*
 * Builds and sends the firmware-level reports: the version query and its display text, and the
 * factory reset.
 */
#include "protocol/FirmwareCommands.h"

#include "device/HidDevice.h"

namespace keylume {

Report BuildFactoryResetReport() {
    Report report = MakeReport(ReportCommand::FactoryReset);
    report[2] = 0xAA;
    return report;
}

bool QueryFirmwareVersion(ProtocolContext& context) {
    if (!context.device || !context.device->IsOpen()) return false;
    Report buffer = MakeReport(ReportCommand::Version);
    // The reply is read into the buffer that carried the query.
    if (!context.device->SetFeature(buffer.data())) return false;
    if (!context.device->GetFeature(buffer.data())) return false;
    // Byte 1 is the major and byte 2 the minor number: bytes 0x01 and 0x05 give 0x0105, shown as
    // "v1.5".
    context.firmwareVersion = static_cast<int32_t>(buffer[1]) << 8 | buffer[2];
    return true;
}

std::optional<std::string> FirmwareVersionText(int32_t firmwareVersion,
                                               const TranslateFunction& translate) {
    // A negative value means no version is known, so no text is given.
    if (firmwareVersion < 0) return std::nullopt;
    auto tr = [&](std::string_view source) {
        // Without a translator the English source text is used.
        return translate ? translate("", source) : std::string(source);
    };
    std::string text = tr("Firmware");
    // Version 0 is shown as "Early version" rather than "v0.0".
    if (firmwareVersion == 0) {
        text += tr(": ");
        text += tr("Early version");
    } else {
        text += ": v" + std::to_string(firmwareVersion >> 8) + "." +
                std::to_string(firmwareVersion & 0xFF);
    }
    return text;
}

int SendFactoryReset(ProtocolContext& context) {
    if (!context.device) return 0;
    const Report report = BuildFactoryResetReport();
    // Returns the device's Write result unchanged, and 0 when there is no device.
    return context.device->Write(report.data());
}

}  // namespace keylume

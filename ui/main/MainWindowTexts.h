#pragma once

namespace keylume {

// The texts the main window sets in code. The window's own texts are
// translated in the empty context.
namespace main_text {
inline constexpr char kNoKeyboardAtStart[] = "Please insert USB device!";
inline constexpr char kNoKeyboard[] = "Please insert USB device";
inline constexpr char kKeyboardAccessDenied[] =
    "The keyboard is connected, but this user may not open it. Install the udev rule "
    "70-keylume.rules (the Keylume package does; from the source tree: sudo cp "
    "packaging/udev/70-keylume.rules /etc/udev/rules.d/), then run: sudo udevadm control "
    "--reload-rules && sudo udevadm trigger, and start Keylume again.";
inline constexpr char kFirmwareLatest[] =
    "The firmware is already the latest version and no upgrade is required.";
inline constexpr char kConfirmRestore[] =
    "All settings will be restored, are you sure you want to continue?";
inline constexpr char kTrayTip[] = "Keylume keyboard utility";

inline constexpr const char* kAll[] = {kNoKeyboardAtStart, kNoKeyboard,     kKeyboardAccessDenied,
                                       kFirmwareLatest,    kConfirmRestore, kTrayTip};

// The side slider's label, which shares the layout's context.
inline constexpr char kLayoutContext[] = "MainWnd";
inline constexpr char kSideSpeed[] = "Speed";
inline constexpr char kSideBrightness[] = "Brightness";
}  // namespace main_text

}  // namespace keylume

#pragma once

namespace keylume {

// The texts of keeping running without the keyboard, translated in their own
// context; the menu item's text (menu_more) is translated with the other menu texts.
namespace keep_running_text {
inline constexpr char kContext[] = "KeepRunning";
inline constexpr char kNotConnected[] = "Keyboard not connected";

inline constexpr const char* kAll[] = {kNotConnected};
}  // namespace keep_running_text

}  // namespace keylume

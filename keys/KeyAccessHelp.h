#pragma once

namespace keylume {

// How a user turns the key functions on, for the lines that say some of them
// are off. The access is opt-in because it lets every program of the user
// read all keystrokes (README: "Access to the keyboard without root").
inline constexpr const char* kKeyAccessHelp =
    "to allow them, add your user to the \"input\" group (sudo usermod -aG input $USER; with "
    "the udev rule 70-keylume.rules installed it covers /dev/uinput too) and log in again; "
    "this is opt-in because that group may read every keystroke";

}  // namespace keylume

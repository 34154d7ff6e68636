/*
 * The source strings of the profile box, its menu and its dialogs, looked up with kContext as
 * their translation context.
 */
#pragma once

namespace keylume {

// The texts of the profile box, its menu and its questions, translated in
// their own context.
namespace profile_text {
// A context name, not a shown text, so kAll leaves it out.
inline constexpr char kContext[] = "Profiles";
inline constexpr char kTitle[] = "Profiles";
inline constexpr char kNewProfile[] = "New profile";
inline constexpr char kRenameProfile[] = "Rename profile...";
inline constexpr char kDeleteProfile[] = "Delete profile";
inline constexpr char kProfileName[] = "Profile name:";
// %1 takes the number that NewProfile counts up.
inline constexpr char kDefaultName[] = "Profile %1";
// %1 takes the active profile's name.
inline constexpr char kConfirmDelete[] =
    "Delete the profile \"%1\" with its lighting and key assignments?";
inline constexpr char kNameRefused[] =
    "This name cannot be used. A profile name is unique, 1 to 64 bytes long, not only digits, "
    "and does not begin or end with a blank.";
inline constexpr char kMenuHint[] =
    "Right-click for a new profile, or to rename or delete this one";
inline constexpr char kNotSaved[] = "The profiles could not be saved; nothing was changed.";

// Every shown text of this namespace in one array: all ten strings except kContext.
inline constexpr const char* kAll[] = {kTitle,       kNewProfile,  kRenameProfile, kDeleteProfile,
                                       kProfileName, kDefaultName, kConfirmDelete, kNameRefused,
                                       kNotSaved,    kMenuHint};
}  // namespace profile_text

}  // namespace keylume

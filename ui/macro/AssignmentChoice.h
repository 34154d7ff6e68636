#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "settings/KeyAction.h"

namespace keylume {

struct AppConfig;
struct KeyAssignment;
struct MacroLibrary;
class CoordButtonImage;

// The key assignment dialog's choices (the MacroLibrary fields it shows) that
// describe one stored key assignment, so that the dialog opens on what the key
// does rather than on the last choices made.
struct AssignmentChoice {
    int32_t type = 0;
    int32_t group = -1;     // index of the group with the stored name; -1 none
    int32_t media = -1;     // index of the function entry; -1 none
    int32_t function = -1;  // index of the key combination; -1 none
    int32_t skcode = 0;
    int32_t repeat = 1;
    // Set when the assignment names an entry that no longer exists (or is of
    // a kind this program does not know): the sentence that says so.
    QString missing;
};

// The choices that give `assignment` again: the macro group by name, the
// function by its code (and name when several share it), the combination by
// name, the single key by its code, the macro's repeat count. Choices the
// assignment does not decide keep the library's values.
AssignmentChoice ChoiceForAssignment(const KeyAssignment& assignment, const MacroLibrary& library,
                                     const AppConfig& config);

// Puts the choice into the library's fields (memory only).
void ApplyChoice(const AssignmentChoice& choice, MacroLibrary& library);
// The library's current choices, with the same meaning.
AssignmentChoice CurrentChoice(const MacroLibrary& library);

// Why confirming the library's current choices would store nothing for a
// key (no group chosen, the chosen entry missing, no single key, a
// combination without keys), in the interface language; none when an
// assignment would be stored.
std::optional<QString> WhyNothingIsStored(const MacroLibrary& library, const AppConfig& config,
                                          const CoordButtonImage* picture);

}  // namespace keylume

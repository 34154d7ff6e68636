/*
 * Translates between one stored key assignment and the key assignment dialog's choices, which live
 * in MacroLibrary's type, group, media, function, skcode and repeat fields. ChoiceForAssignment
 * starts from CurrentChoice and overwrites only what the assignment decides, looking macro groups
 * and combinations up by name and function entries by code. ApplyChoice writes a choice back into
 * the library in memory. WhyNothingIsStored checks the library's current choices against the
 * groups, function entries, combinations and the keyboard picture, and returns the
 * interface-language sentence that blocks storing.
 */
#include "ui/macro/AssignmentChoice.h"

#include "settings/AppConfig.h"
#include "settings/KeyAssignment.h"
#include "settings/MacroLibrary.h"
#include "ui/macro/KeyAssignmentTexts.h"
#include "ui/macro/MacroRecordDlg.h"

namespace keylume {

namespace {

// Takes a signed 64-bit index so that -1 ("none") is rejected before the unsigned comparison; with
// count 3, indexes 0 to 2 pass and -1 and 3 fail.
bool NamesIndex(size_t count, int64_t index) {
    return index >= 0 && static_cast<uint64_t>(index) < count;
}

QString Missing(const char* text, const std::string& name) {
    return AssignmentText(text).arg(QString::fromStdString(name));
}

}  // namespace

AssignmentChoice ChoiceForAssignment(const KeyAssignment& assignment, const MacroLibrary& library,
                                     const AppConfig& config) {
    // Starting from the library's values is what leaves the fields the assignment does not decide
    // unchanged.
    AssignmentChoice c = CurrentChoice(library);
    c.type = assignment.type;
    // An assignment without actions gives 0, which no single key or function entry is looked up
    // by.
    const int32_t firstCode = assignment.actions.empty() ? 0 : assignment.actions.front().code;
    // Type values outside the four known kinds match no case and reach the fallback after the
    // switch.
    switch (static_cast<KeyAssignmentType>(assignment.type)) {
        case KeyAssignmentType::Macro: {
            // Reset so that a name found in no group leaves -1 rather than the library's old
            // index; the first group with the name wins.
            c.group = -1;
            for (size_t i = 0; i < library.groups.size(); ++i) {
                if (library.groups[i].name == assignment.group) {
                    c.group = static_cast<int32_t>(i);
                    break;
                }
            }
            if (c.group < 0) c.missing = Missing(assignment_text::kGroupMissing, assignment.group);
            // Only macro assignments carry a repeat count over; the other kinds keep the
            // library's.
            c.repeat = assignment.repeat;
            return c;
        }
        case KeyAssignmentType::SingleKey:
            c.skcode = firstCode;
            return c;
        case KeyAssignmentType::Function: {
            // The entry with the stored code; of several, the one also named alike.
            c.media = -1;
            // With entries {0: code 5, "a"} and {1: code 5, "b"} and group "b", entry 0 is taken
            // first and entry 1 then replaces it and stops the loop. With group "c", entry 0
            // stays. An assignment without actions matches no entry and is reported missing.
            for (size_t i = 0; i < config.functionKeys.size(); ++i) {
                const FunctionKeyEntry& entry = config.functionKeys[i];
                if (entry.code != firstCode || assignment.actions.empty()) continue;
                if (c.media < 0 || entry.name == assignment.group)
                    c.media = static_cast<int32_t>(i);
                if (entry.name == assignment.group) break;
            }
            if (c.media < 0)
                c.missing = Missing(assignment_text::kFunctionMissing, assignment.group);
            return c;
        }
        case KeyAssignmentType::Combination: {
            // The combination is found by name alone; its steps are not compared.
            c.function = -1;
            for (size_t i = 0; i < config.keyCombos.size(); ++i) {
                if (config.keyCombos[i].name == assignment.group) {
                    c.function = static_cast<int32_t>(i);
                    break;
                }
            }
            if (c.function < 0)
                c.missing = Missing(assignment_text::kCombinationMissing, assignment.group);
            return c;
        }
    }
    // A kind this program does not carry out: the dialog opens on the last
    // choices and says so.
    c.type = library.type;
    c.missing = AssignmentText(assignment_text::kUnknownKind);
    return c;
}

// Pairs with CurrentChoice: applying what CurrentChoice returned leaves the library unchanged.
void ApplyChoice(const AssignmentChoice& choice, MacroLibrary& library) {
    library.type = choice.type;
    library.group = choice.group;
    library.media = choice.media;
    library.function = choice.function;
    library.skcode = choice.skcode;
    library.repeat = choice.repeat;
}

AssignmentChoice CurrentChoice(const MacroLibrary& library) {
    AssignmentChoice c;
    c.type = library.type;
    c.group = library.group;
    c.media = library.media;
    c.function = library.function;
    c.skcode = library.skcode;
    c.repeat = library.repeat;
    return c;
}

// Each kind checks only its own field: a Macro choice is not refused for an unset skcode, for
// example.
std::optional<QString> WhyNothingIsStored(const MacroLibrary& library, const AppConfig& config,
                                          const CoordButtonImage* picture) {
    using namespace assignment_text;
    switch (static_cast<KeyAssignmentType>(library.type)) {
        case KeyAssignmentType::Macro:
            if (!NamesIndex(library.groups.size(), library.group))
                return AssignmentText(kNoGroupChosen);
            return std::nullopt;
        case KeyAssignmentType::SingleKey:
            // An skcode of 0 means no key was chosen; the lookup is tried only for a nonzero code.
            if (library.skcode == 0) return AssignmentText(kNoSingleKey);
            if (!MacroRecordDlg::FindSingleKey(picture, library.skcode, nullptr))
                return AssignmentText(kSingleKeyUnknown);
            return std::nullopt;
        case KeyAssignmentType::Function:
            if (!NamesIndex(config.functionKeys.size(), library.media))
                return AssignmentText(kNoFunction);
            return std::nullopt;
        case KeyAssignmentType::Combination:
            if (!NamesIndex(config.keyCombos.size(), library.function))
                return AssignmentText(kNoCombination);
            // Reached only after NamesIndex has accepted the index, so the subscript is within
            // keyCombos.
            if (config.keyCombos[library.function].steps.empty())
                return AssignmentText(kCombinationEmpty);
            return std::nullopt;
    }
    // Reached for any type outside the four kinds, including the initial 0 of a fresh
    // AssignmentChoice when 0 is not one of them.
    return AssignmentText(kChooseKind);
}

}  // namespace keylume

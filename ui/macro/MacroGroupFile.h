#pragma once

#include <string>
#include <vector>

#include "settings/MacroLibrary.h"

namespace keylume {

// Single macro groups in files of their own, for exchanging macros: the file
// holds one "group" element as macro.xml writes it (name attribute, one "item"
// per action). Reading also accepts a whole macro.xml, or any file whose top
// level holds "group" elements, and takes every group found.

// Writes `group` to `path`, replacing the file; false when it cannot be written.
bool WriteMacroGroupFile(const MacroGroup& group, const std::string& path);

struct MacroGroupFileContents {
    bool ok = false;
    std::string error;  // why nothing was read (a macro_text source), when not ok
    std::vector<MacroGroup> groups;
};

// The groups of the file at `path`. Not ok (and no groups) when the file cannot
// be read, is not XML, or holds no group.
MacroGroupFileContents ReadMacroGroupFile(const std::string& path);

// `name`, or when a group of `library` already has it, the first of
// "name (2)", "name (3)", ... that none has.
std::string UniqueMacroGroupName(const MacroLibrary& library, const std::string& name);

// Appends `groups` to the library, each under UniqueMacroGroupName of its own
// name, then saves the library once. Nothing happens for an empty list.
void ImportMacroGroups(MacroLibrary& library, std::vector<MacroGroup> groups);

}  // namespace keylume

/*
 * Reads and writes macro groups as pugixml documents for import and export. Writing builds one
 * group element with a name attribute and one item per action; reading collects group elements
 * from the document's top level and from under a macro element, so the same call reads a
 * single-group file and a whole macro library file. Imported groups get a name no library group
 * has yet before they are appended, and the library is saved once at the end.
 */
#include "ui/macro/MacroGroupFile.h"

#include <pugixml.hpp>

#include <utility>

#include "settings/KeyActionXml.h"
#include "settings/SettingsXml.h"
#include "ui/macro/MacroTexts.h"

namespace keylume {

namespace {

constexpr char kGroupElement[] = "group";
constexpr char kItemElement[] = "item";

// Every element child is read as an action, whatever its tag; text and comment children are
// skipped.
MacroGroup ReadGroup(const pugi::xml_node& node) {
    MacroGroup group;
    group.name = TextAttribute(node, "name");
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) group.actions.push_back(ReadKeyAction(child));
    }
    return group;
}

void CollectGroups(const pugi::xml_node& parent, std::vector<MacroGroup>& out) {
    for (pugi::xml_node node : parent.children(kGroupElement)) out.push_back(ReadGroup(node));
}

bool HasGroupNamed(const MacroLibrary& library, const std::string& name) {
    for (const MacroGroup& group : library.groups) {
        if (group.name == name) return true;
    }
    return false;
}

}  // namespace

bool WriteMacroGroupFile(const MacroGroup& group, const std::string& path) {
    pugi::xml_document document;
    pugi::xml_node element = document.append_child(kGroupElement);
    AppendText(element, "name", group.name);
    for (const KeyAction& action : group.actions) {
        AppendKeyActionElement(element, kItemElement, action);
    }
    return SaveSettingsDocument(document, path);
}

MacroGroupFileContents ReadMacroGroupFile(const std::string& path) {
    MacroGroupFileContents contents;
    pugi::xml_document document;
    // Any failure leaves groups empty and puts a macro_text source text in error, for the caller
    // to translate.
    const pugi::xml_parse_result parsed = ParseSettingsFile(document, path, pugi::encoding_utf8);
    if (!parsed) {
        contents.error =
            parsed.status == pugi::status_file_not_found || parsed.status == pugi::status_io_error
                ? macro_text::kCannotRead
                : macro_text::kNotAMacroFile;
        return contents;
    }
    // A single exported group, or groups side by side at the top level, or a
    // whole macro.xml with its groups inside "macro".
    CollectGroups(document, contents.groups);
    // Both places are read: a file with groups at both levels yields all of them, the top-level
    // ones first.
    CollectGroups(document.child("macro"), contents.groups);
    if (contents.groups.empty()) {
        contents.error = macro_text::kNoMacroGroup;
        return contents;
    }
    contents.ok = true;
    return contents;
}

std::string UniqueMacroGroupName(const MacroLibrary& library, const std::string& name) {
    if (!HasGroupNamed(library, name)) return name;
    // Counting starts at 2: an existing "Jump" gives "Jump (2)", then "Jump (3)" when that is
    // taken too; the loop ends at the first free name.
    for (int n = 2;; ++n) {
        std::string candidate = name + " (" + std::to_string(n) + ")";
        if (!HasGroupNamed(library, candidate)) return candidate;
    }
}

void ImportMacroGroups(MacroLibrary& library, std::vector<MacroGroup> groups) {
    if (groups.empty()) return;
    for (MacroGroup& group : groups) {
        // Checked against the library as it grows, so two imported groups both named "X", with
        // none in the library, become "X" and "X (2)".
        group.name = UniqueMacroGroupName(library, group.name);
        library.groups.push_back(std::move(group));
    }
    SaveMacroLibrary(library);
}

}  // namespace keylume

/*
 * Keeps the user's macro groups and the key assignment dialog's settings in a process-wide
 * library, mirrored in an XML file with a `config` element and a `macro` element of groups.
 * Loading replaces the groups only after the file parses, and reads the config only when that
 * element exists, so missing values keep what is in memory. Adding, renaming and deleting a group
 * save at once; action edits inside a group and ResetMacroSettings change memory only, so the
 * caller saves. Indexes are plain ints checked against the vector sizes.
 */
#include "settings/MacroLibrary.h"

#include <utility>

#include "settings/KeyActionXml.h"
#include "settings/SettingsXml.h"
#include "settings/UnreadableSettingsFiles.h"

namespace keylume {
namespace {

// Index checks compare as unsigned, so a negative index names nothing.
bool Names(size_t size, int index) {
    // Casting to unsigned turns -1 into a huge value, so one comparison rejects both kinds of bad
    // index. With size 3, index -1 fails, 2 passes and 3 fails.
    return static_cast<size_t>(static_cast<unsigned>(index)) < size;
}

bool HasGroupNamed(const MacroLibrary& library, const std::string& name) {
    for (const MacroGroup& group : library.groups) {
        if (group.name == name) return true;
    }
    return false;
}

}  // namespace

MacroLibrary& GetMacroLibrary() {
    static MacroLibrary* library = new MacroLibrary;
    return *library;
}

bool LoadMacroLibrary(MacroLibrary& library, const std::string& path) {
    // An empty path is refused before it is stored, so filePath keeps its earlier value.
    if (path.empty()) return false;
    library.filePath = path;
    pugi::xml_document document;
    const pugi::xml_parse_result result = ParseSettingsFile(document, path, pugi::encoding_utf8);
    NoteSettingsFileParse(path, result);
    if (!result) return false;

    // Groups are cleared only after a successful parse. Every child of `macro` becomes a group and
    // every child of a group an action, whatever their element names.
    library.groups.clear();
    for (pugi::xml_node node : document.child("macro").children()) {
        MacroGroup group;
        for (pugi::xml_node child : node.children()) group.actions.push_back(ReadKeyAction(child));
        group.name = TextAttribute(node, "name");
        library.groups.push_back(std::move(group));
    }

    // Without a `config` element the dialog settings keep their current values, although a save
    // always writes one.
    if (const pugi::xml_node config = document.child("config")) {
        library.type = Int32Attribute(config, "type");
        library.repeat = Int32Attribute(config, "repeat");
        library.delay = Int32Attribute(config, "delay");
        library.mode = Int32Attribute(config, "mode");
        library.media = Int32Attribute(config, "media");
        library.function = Int32Attribute(config, "function");
        library.group = Int32Attribute(config, "group");
        library.skcode = Int32Attribute(config, "skcode");
    }
    return true;
}

bool SaveMacroLibrary(const MacroLibrary& library) {
    pugi::xml_document document;
    // Config is written first, then macro; a group without actions is written as an element that
    // holds only its name.
    pugi::xml_node config = document.append_child("config");
    AppendSigned(config, "type", library.type);
    AppendSigned(config, "repeat", library.repeat);
    AppendSigned(config, "mode", library.mode);
    AppendSigned(config, "delay", library.delay);
    AppendSigned(config, "media", library.media);
    AppendSigned(config, "function", library.function);
    AppendSigned(config, "group", library.group);
    AppendSigned(config, "skcode", library.skcode);

    pugi::xml_node macro = document.append_child("macro");
    for (const MacroGroup& group : library.groups) {
        pugi::xml_node element = macro.append_child("group");
        AppendText(element, "name", group.name);
        for (const KeyAction& action : group.actions)
            AppendKeyActionElement(element, "item", action);
    }
    return SaveSettingsDocument(document, library.filePath);
}

MacroGroup* SelectedMacroGroup(MacroLibrary& library) {
    // An index of -1 or one past the end, for example after deleting the last group, gives null.
    if (!Names(library.groups.size(), library.group)) return nullptr;
    return &library.groups[static_cast<size_t>(library.group)];
}

void AddMacroGroup(MacroLibrary& library) {
    // Starts at the group count and counts up past every name in use.
    long long n = static_cast<long long>(library.groups.size());
    std::string name;
    do {
        name = "Group " + std::to_string(n++);
    } while (HasGroupNamed(library, name));
    library.groups.push_back(MacroGroup{std::move(name), {}});
    // The save result is ignored; the group stays in memory even when the write fails.
    SaveMacroLibrary(library);
}

bool RenameMacroGroup(MacroLibrary& library, int index, const std::string& name) {
    if (!Names(library.groups.size(), index)) return false;
    MacroGroup& group = library.groups[static_cast<size_t>(index)];
    // Renaming to the current name returns false without saving. Empty or duplicate names are
    // accepted.
    if (group.name == name) return false;
    group.name = name;
    SaveMacroLibrary(library);
    return true;
}

void DeleteMacroGroup(MacroLibrary& library, int index) {
    if (!Names(library.groups.size(), index)) return;
    // Later groups shift down by one and `library.group` is not adjusted, so it may now name the
    // next group or none.
    library.groups.erase(library.groups.begin() + index);
    SaveMacroLibrary(library);
}

void AppendKeyAction(MacroGroup& group, int32_t code, int32_t state, int32_t delay,
                     const std::string& name) {
    group.actions.push_back(KeyAction{code, state, delay, name});
}

bool MoveKeyActionUp(MacroGroup& group, int index) {
    // Index 0 has nothing above it and fails like an out-of-range index; index 2 swaps with 1.
    if (index < 1 || !Names(group.actions.size(), index)) return false;
    std::swap(group.actions[static_cast<size_t>(index) - 1],
              group.actions[static_cast<size_t>(index)]);
    return true;
}

bool MoveKeyActionDown(MacroGroup& group, int index) {
    // Index + 1 must be a valid position, computed in size_t. With 3 actions, index 1 swaps with
    // 2, while index 2 fails.
    if (index < 0 || static_cast<size_t>(index) + 1 >= group.actions.size()) return false;
    std::swap(group.actions[static_cast<size_t>(index)],
              group.actions[static_cast<size_t>(index) + 1]);
    return true;
}

void DeleteKeyAction(MacroGroup& group, int index) {
    // Out-of-range indexes are ignored without any report.
    if (!Names(group.actions.size(), index)) return;
    group.actions.erase(group.actions.begin() + index);
}

void ClearKeyActions(MacroGroup& group) {
    group.actions.clear();
}

void ResetMacroSettings(MacroLibrary& library) {
    // Each field gets its member initializer's value. Mode 0 is RealDelay, and group 0 names the
    // first group, if there is one.
    library.type = 0;
    library.repeat = 1;
    library.delay = 10;
    library.mode = 0;
    library.media = 0;
    library.function = 0;
    library.skcode = 0;
    library.group = 0;
    library.recording = false;
}

}  // namespace keylume

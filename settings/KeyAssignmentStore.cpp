/*
 * Keeps the key assignment records in a process-wide store and moves them to and from an XML file
 * whose top-level elements are records, each holding one child per action. Loading parses the
 * file, reports its state to the unreadable-file tracking, and replaces the records only when the
 * file was read. Saving rebuilds the whole document from the records. The editing functions find
 * records by code and call the store's `changed` callback after each change, as a successful load
 * does.
 */
#include "settings/KeyAssignmentStore.h"

#include <algorithm>

#include "settings/KeyActionXml.h"
#include "settings/SettingsXml.h"
#include "settings/UnreadableSettingsFiles.h"

namespace keylume {

namespace {

// The parser skips text outside elements. A file that holds such text but no
// element was not written by this program: it is damaged, not an empty store.
bool HasTextOutsideElements(const std::string& path) {
    // Parses the file again as a fragment, where top-level text is kept as pcdata or cdata nodes.
    // A file that fails even this parse counts as having no such text.
    pugi::xml_document fragment;
    if (!fragment.load_file(path.c_str(), pugi::parse_default | pugi::parse_fragment,
                            pugi::encoding_utf8))
        return false;
    for (const pugi::xml_node node : fragment.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return true;
    }
    return false;
}

void NotifyChanged(const KeyAssignmentStore& store) {
    if (store.changed) store.changed();
}

}  // namespace

KeyAssignmentStore& GetKeyAssignmentStore() {
    // Allocated on the first call and never deleted, so the returned reference stays valid until
    // the process ends.
    static KeyAssignmentStore* store = new KeyAssignmentStore;
    return *store;
}

bool LoadKeyAssignments(KeyAssignmentStore& store, const std::string& path) {
    // The path is stored before parsing, so a later save writes to it even when this load fails.
    store.filePath = path;
    pugi::xml_document document;
    const pugi::xml_parse_result result = ParseSettingsFile(document, path, pugi::encoding_utf8);
    // A store without assignments is saved as the declaration alone, which the
    // parser reports as a document without elements: that is an empty store.
    if (result.status == pugi::status_no_document_element) {
        if (HasTextOutsideElements(path)) {
            NoteUnreadableSettingsFile(path, "text outside any element");
            return false;
        }
        // This path skips NoteSettingsFileParse, so the readable-but-empty result is reported here
        // instead.
        ForgetUnreadableSettingsFile(path);
    } else {
        NoteSettingsFileParse(path, result);
        if (!result) return false;
    }

    std::vector<KeyAssignment> records;
    // Every top-level element is read as a record, and each of its children as an action; neither
    // element name is checked.
    for (pugi::xml_node node : document.children()) {
        KeyAssignment assignment;
        for (pugi::xml_node child : node.children()) {
            assignment.actions.push_back(ReadKeyAction(child));
        }
        assignment.code = Int32Attribute(node, "code");
        assignment.type = Int32Attribute(node, "type");
        assignment.repeat = Int32Attribute(node, "repeat");
        assignment.name = TextAttribute(node, "name");
        assignment.group = TextAttribute(node, "group");
        records.push_back(std::move(assignment));
    }
    // All records are replaced at once. Duplicate codes in the file are kept, and
    // FindKeyAssignment then returns the first of them.
    store.records = std::move(records);
    NotifyChanged(store);
    return true;
}

bool SaveKeyAssignments(const KeyAssignmentStore& store) {
    pugi::xml_document document;
    for (const KeyAssignment& assignment : store.records) {
        // With no records the document has no element at all, which LoadKeyAssignments accepts as
        // an empty store.
        pugi::xml_node record = document.append_child("record");
        AppendSigned(record, "code", assignment.code);
        AppendSigned(record, "type", assignment.type);
        AppendSigned(record, "repeat", assignment.repeat);
        AppendText(record, "name", assignment.name);
        AppendText(record, "group", assignment.group);
        for (const KeyAction& action : assignment.actions) {
            AppendKeyActionElement(record, "item", action);
        }
    }
    return SaveSettingsDocument(document, store.filePath);
}

KeyAssignment* FindKeyAssignment(KeyAssignmentStore& store, int32_t code) {
    auto it = std::find_if(store.records.begin(), store.records.end(),
                           [code](const KeyAssignment& a) { return a.code == code; });
    return it == store.records.end() ? nullptr : &*it;
}

const KeyAssignment* FindKeyAssignment(const KeyAssignmentStore& store, int32_t code) {
    // The const overload reuses the mutable search and only hands the result back as const.
    return FindKeyAssignment(const_cast<KeyAssignmentStore&>(store), code);
}

void UpsertKeyAssignment(KeyAssignmentStore& store, const KeyAssignment& assignment) {
    // Assigning through the found pointer keeps the record at its position, so the order of first
    // creation holds; only a new code appends.
    if (KeyAssignment* existing = FindKeyAssignment(store, assignment.code)) {
        *existing = assignment;
    } else {
        store.records.push_back(assignment);
    }
    NotifyChanged(store);
}

bool RemoveKeyAssignment(KeyAssignmentStore& store, int32_t code) {
    auto it = std::find_if(store.records.begin(), store.records.end(),
                           [code](const KeyAssignment& a) { return a.code == code; });
    if (it == store.records.end()) return false;
    // Only the first record with the code is erased, and `changed` fires only when something was
    // removed.
    store.records.erase(it);
    NotifyChanged(store);
    return true;
}

void ClearKeyAssignments(KeyAssignmentStore& store) {
    // `changed` fires even when the store was already empty.
    store.records.clear();
    NotifyChanged(store);
}

}  // namespace keylume

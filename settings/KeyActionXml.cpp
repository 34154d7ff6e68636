/*
 * Turns one KeyAction into an XML element's attributes and back. The reader and the writer use the
 * same four attribute names, so a saved action reads back through ReadKeyAction.
 */
#include "settings/KeyActionXml.h"

#include "settings/SettingsXml.h"

namespace keylume {

KeyAction ReadKeyAction(const pugi::xml_node& node) {
    KeyAction action;
    action.code = Int32Attribute(node, "code");
    action.name = TextAttribute(node, "name");
    action.state = Int32Attribute(node, "state");
    action.delay = Int32Attribute(node, "delay");
    return action;
}

// The new element goes after any children `parent` already has, under whatever name the caller
// passes.
void AppendKeyActionElement(pugi::xml_node& parent, const char* elementName,
                            const KeyAction& action) {
    pugi::xml_node item = parent.append_child(elementName);
    AppendUnsigned(item, "code", action.code);
    AppendUnsigned(item, "state", action.state);
    AppendUnsigned(item, "delay", action.delay);
    AppendText(item, "name", action.name);
}

}  // namespace keylume

#pragma once

#include <pugixml.hpp>

#include "settings/KeyAction.h"

namespace keylume {

// One action element as record.xml and macro.xml both hold it: "code",
// "state", "delay" (unsigned decimal) and "name".
KeyAction ReadKeyAction(const pugi::xml_node& node);
void AppendKeyActionElement(pugi::xml_node& parent, const char* elementName,
                            const KeyAction& action);

}  // namespace keylume

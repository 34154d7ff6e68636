#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>

namespace keylume {

// Parses a settings file with the default options. `encoding` is
// pugi::encoding_auto for config.xml and pugi::encoding_utf8 for the files the
// utility writes.
pugi::xml_parse_result ParseSettingsFile(pugi::xml_document& document, const std::string& path,
                                         pugi::xml_encoding encoding);

// The document as the settings files hold it: UTF-8 without byte-order mark,
// the declaration <?xml version="1.0"?>, one element per line, one tab per level.
std::string SerializeSettingsDocument(const pugi::xml_document& document);

// Serializes and writes the document with WriteSettingsFile, after moving a
// file that its loader found unreadable out of the way (UnreadableSettingsFiles.h).
bool SaveSettingsDocument(const pugi::xml_document& document, const std::string& path);

// Attribute readers: decimal text as ReadUnsigned32 reads it; an absent
// attribute gives `absent`.
uint32_t UnsignedAttribute(const pugi::xml_node& node, const char* name, uint32_t absent = 0);
inline int32_t Int32Attribute(const pugi::xml_node& node, const char* name) {
    return static_cast<int32_t>(UnsignedAttribute(node, name));
}
// Text of the attribute, empty when absent.
inline std::string TextAttribute(const pugi::xml_node& node, const char* name) {
    return node.attribute(name).value();
}

// Attribute writers.
inline void AppendSigned(pugi::xml_node& node, const char* name, int32_t value) {
    node.append_attribute(name).set_value(static_cast<int>(value));
}
inline void AppendUnsigned(pugi::xml_node& node, const char* name, int32_t value) {
    node.append_attribute(name).set_value(static_cast<unsigned int>(static_cast<uint32_t>(value)));
}
inline void AppendText(pugi::xml_node& node, const char* name, const std::string& value) {
    node.append_attribute(name).set_value(value.c_str());
}

}  // namespace keylume

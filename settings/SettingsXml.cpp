/*
 * Reads and writes settings documents with pugixml: parsing accepts only regular or missing paths,
 * saving serializes to a string, sets aside a file marked unreadable, then writes the text through
 * WriteSettingsFile.
 */
#include "settings/SettingsXml.h"

#include <filesystem>
#include <system_error>

#include "settings/AtomicFileWriter.h"
#include "settings/UnreadableSettingsFiles.h"
#include "settings/XmlNumbers.h"

namespace keylume {
namespace {

// Collects pugixml's output chunks into a caller-owned string.
class StringWriter : public pugi::xml_writer {
  public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

  private:
    std::string& out_;
};

}  // namespace

pugi::xml_parse_result ParseSettingsFile(pugi::xml_document& document, const std::string& path,
                                         pugi::xml_encoding encoding) {
    // Only regular files are read: a folder reports an absurd size to the
    // parser's allocation, and a named pipe would block the caller.
    std::error_code error;
    // A lookup failing for any reason other than a missing path reports no type and is refused as
    // an I/O error; a missing path reaches load_file, which reports file not found.
    const auto type = std::filesystem::status(path, error).type();
    if (type != std::filesystem::file_type::regular &&
        type != std::filesystem::file_type::not_found) {
        pugi::xml_parse_result result;
        result.status = pugi::status_io_error;
        return result;
    }
    return document.load_file(path.c_str(), pugi::parse_default, encoding);
}

std::string SerializeSettingsDocument(const pugi::xml_document& document) {
    std::string out;
    StringWriter writer(out);
    document.save(writer, "\t", pugi::format_indent, pugi::encoding_utf8);
    return out;
}

bool SaveSettingsDocument(const pugi::xml_document& document, const std::string& path) {
    // Setting the marked file aside first keeps the write from overwriting it.
    KeepUnreadableSettingsFileAside(path);
    return WriteSettingsFile(path, SerializeSettingsDocument(document));
}

// An absent attribute gives `absent`; a present one is read as base-10 text.
uint32_t UnsignedAttribute(const pugi::xml_node& node, const char* name, uint32_t absent) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return absent;
    return ReadUnsigned32(attribute.value(), 10);
}

}  // namespace keylume

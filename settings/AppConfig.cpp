/*
 * Reads the utility's XML settings file into an AppConfig. It covers the language, the USB
 * identity as hexadecimal attributes, function keys, and key combinations whose steps are parsed
 * from comma and colon separated text. GetAppConfig holds the process-wide config, and
 * FindFunctionKey looks entries up by code.
 */
#include "settings/AppConfig.h"

#include <string_view>

#include "settings/SettingsXml.h"
#include "settings/XmlNumbers.h"

namespace keylume {
namespace {

int32_t HexAttribute(const pugi::xml_node& node, const char* name) {
    return static_cast<int32_t>(ReadUnsigned32(node.attribute(name).value(), 16));
}

// Pieces of `text` between separators, empty pieces skipped.
template <class Visit>
void ForEachPiece(std::string_view text, char separator, Visit&& visit) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        // Empty pieces are skipped, so "a,,b," visits "a" and then "b".
        if (end > start) visit(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

AppConfig& GetAppConfig() {
    // Allocated once and never freed, so it stays valid for code that runs during exit.
    static AppConfig* config = new AppConfig;
    return *config;
}

std::vector<KeyComboStep> ParseKeyComboSteps(const std::string& text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        // Spaces are dropped everywhere, so "6 5:1" reads as 65:1.
        if (c != ' ') compact += c;
    }
    std::vector<KeyComboStep> steps;
    ForEachPiece(compact, ',', [&](std::string_view token) {
        std::string_view pieces[2];
        int count = 0;
        ForEachPiece(token, ':', [&](std::string_view piece) {
            // Only the first two pieces are kept: "1:2:3" gives the step 1, 2.
            if (count < 2) pieces[count] = piece;
            ++count;
        });
        // A token of colons only names no key: skipped rather than guessed.
        if (count == 0) return;
        steps.push_back(
            KeyComboStep{ReadSigned32(pieces[0]), count > 1 ? ReadSigned32(pieces[1]) : 0});
    });
    return steps;
}

bool LoadAppConfig(AppConfig& config, const std::string& path) {
    pugi::xml_document document;
    // On a parse failure `config` is left as it was.
    if (!ParseSettingsFile(document, path, pugi::encoding_auto)) return false;

    // Every field comes from the file (absent parts give the initial values),
    // so the result is built fresh; a second load does not add to the lists.
    AppConfig loaded;
    loaded.isChinese =
        std::string_view(document.child("local").attribute("language").value()) == "cn";

    const pugi::xml_node usb = document.child("usb");
    loaded.vid = HexAttribute(usb, "vid");
    loaded.pid = HexAttribute(usb, "pid");
    loaded.usbInterface = HexAttribute(usb, "interface");
    loaded.subdevice = HexAttribute(usb, "subdevice");

    for (pugi::xml_node node : document.child("funkey").children()) {
        FunctionKeyEntry entry;
        entry.name = TextAttribute(node, "name");
        // Function keys without a name are skipped, while the key combinations below are kept
        // whatever their name.
        if (entry.name.empty()) continue;
        entry.path = TextAttribute(node, "path");
        entry.argm = TextAttribute(node, "argm");
        entry.code = Int32Attribute(node, "code");
        loaded.functionKeys.push_back(std::move(entry));
    }

    for (pugi::xml_node node : document.child("combkey").children()) {
        loaded.keyCombos.push_back(KeyComboEntry{TextAttribute(node, "name"),
                                                 ParseKeyComboSteps(TextAttribute(node, "code"))});
    }

    // Replaces the whole config, so pointers from FindFunctionKey into the old list must not be
    // used after a reload.
    config = std::move(loaded);
    return true;
}

const FunctionKeyEntry* FindFunctionKey(const AppConfig& config, int32_t code) {
    for (const FunctionKeyEntry& entry : config.functionKeys) {
        // When codes repeat, the first entry with the code wins.
        if (entry.code == code) return &entry;
    }
    return nullptr;
}

}  // namespace keylume

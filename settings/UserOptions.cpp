/*
 * Reads and writes the small options file with pugixml and keeps the process-wide UserOptions,
 * whose stored values and run state both start from Load. A load resets to the defaults before
 * parsing and reports every parse outcome to the unreadable-file record. A change is written first
 * and only then taken into memory, so a failed write leaves stored and run state as they were.
 */
#include "settings/UserOptions.h"

#include <pugixml.hpp>

#include "settings/SettingsXml.h"
#include "settings/UnreadableSettingsFiles.h"

namespace keylume {
namespace {

constexpr char kRoot[] = "options";
constexpr char kKeepRunning[] = "keep_running";
constexpr char kValue[] = "value";

}  // namespace

bool LoadUserOptions(UserOptionValues& values, const std::string& path) {
    values = UserOptionValues{};
    pugi::xml_document document;
    const pugi::xml_parse_result result = ParseSettingsFile(document, path, pugi::encoding_utf8);
    NoteSettingsFileParse(path, result);
    // A missing file is no error: the defaults set above stay, and the parse note has already
    // cleared any mark.
    if (result.status == pugi::status_file_not_found) return true;
    if (!result) return false;
    const pugi::xml_node root = document.child(kRoot);
    // Any value but 0 is on, as a hand edit "yes" or "true" would mean it.
    const pugi::xml_node keep = root.child(kKeepRunning);
    if (keep) {
        const std::string text = keep.attribute(kValue).value();
        values.keepRunningWithoutKeyboard = !text.empty() && text != "0";
    }
    return true;
}

bool SaveUserOptions(const UserOptionValues& values, const std::string& path) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRoot);
    pugi::xml_node keep = root.append_child(kKeepRunning);
    AppendUnsigned(keep, kValue, values.keepRunningWithoutKeyboard ? 1 : 0);
    return SaveSettingsDocument(document, path);
}

UserOptions& GetUserOptions() {
    static UserOptions options;
    return options;
}

void UserOptions::Load() {
    // The result is not checked: a file that does not parse leaves stored_ at the defaults
    // LoadUserOptions set first.
    LoadUserOptions(stored_, path_);
    keepRunning_ = stored_.keepRunningWithoutKeyboard;
}

bool UserOptions::SetKeepRunningWithoutKeyboard(bool on) {
    UserOptionValues next = stored_;
    next.keepRunningWithoutKeyboard = on;
    // An empty path, as in the default-constructed object, skips the write, so the change holds
    // for this run only and still gives true.
    if (!path_.empty() && !SaveUserOptions(next, path_)) return false;
    stored_ = next;
    keepRunning_ = on;
    return true;
}

}  // namespace keylume

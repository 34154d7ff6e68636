/*
 * Builds the five settings file paths in one folder, adding a slash when it is missing; an empty
 * folder gives bare file names.
 */
#include "settings/SettingsPaths.h"

namespace keylume {

SettingsPaths SettingsPaths::InFolder(const std::string& folder) {
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    return SettingsPaths{prefix + "config.xml", prefix + "macro.xml", prefix + "record.xml",
                         prefix + "sidemodel.xml", prefix + "ledeffect.xml"};
}

}  // namespace keylume

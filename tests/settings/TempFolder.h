/*
 * Adds settings-test helpers over the shared temporary-folder support: golden texts from the
 * source tree, the entries a save left beside a file, and a file's permission bits.
 */
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace keylume::testing {

// KEYLUME_SOURCE_DIR roots the path, so golden files are found whatever the working directory.
inline std::string Golden(const std::string& name) {
    return ReadText(std::string(KEYLUME_SOURCE_DIR) + "/tests/settings/golden/" + name);
}

// Entries of `folder` other than `keep`: what a save left behind.
inline std::vector<std::string> OtherEntries(const std::string& folder, const std::string& keep) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != keep) names.push_back(name);
    }
    return names;
}

// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
inline mode_t FileMode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace keylume::testing

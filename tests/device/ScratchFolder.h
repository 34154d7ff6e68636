/*
 * Gives a test a private folder made by mkdtemp under KEYLUME_TEST_TMP, removed with its contents
 * when the object is destroyed, plus a helper that reads a whole file into a string.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace keylume::testing {

// A fresh folder under KEYLUME_TEST_TMP for one test, removed afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::filesystem::create_directories(KEYLUME_TEST_TMP);
        std::string pattern = std::string(KEYLUME_TEST_TMP) + "/device-XXXXXX";
        // mkdtemp fills in the XXXXXX in pattern's own buffer, so path_ holds the made name; on
        // failure the test is marked failed but goes on.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code form keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace keylume::testing

/*
 * Creates a new folder under the system temporary directory on construction and, on destruction,
 * removes it with everything in it, ignoring errors.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace keylume::bench {

// A scratch folder for one benchmark, removed at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "keylume-bench-XXXXXX");
        // mkdtemp replaces the X's inside the string's own buffer, so on success pattern already
        // holds the created path.
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Copying is deleted so that two objects never remove the same folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const char* name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace keylume::bench

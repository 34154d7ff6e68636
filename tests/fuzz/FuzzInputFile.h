#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace keylume::fuzz {

// A scratch folder of this process under $TMPDIR (else /tmp), for readers
// that only take a path. It is removed when the process exits normally.
class ProcessScratchFolder {
  public:
    ProcessScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/keylume-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            // Without it every input would land in a shared folder; better stop.
            std::perror(("keylume fuzz: cannot create " + pattern).c_str());
            std::abort();
        }
        path_ = pattern;
    }
    ~ProcessScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ProcessScratchFolder(const ProcessScratchFolder&) = delete;
    ProcessScratchFolder& operator=(const ProcessScratchFolder&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

inline const std::string& ScratchFolder() {
    static const ProcessScratchFolder folder;
    return folder.path();
}

// Writes the input to `name` in the scratch folder and gives its path.
inline std::string WriteInput(const char* name, const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "/" + name;
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

}  // namespace keylume::fuzz

#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace keylume::fuzz {

// A scratch folder of this process, for readers that only take a path.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/keylume-fuzz-XXXXXX";
        return std::string(::mkdtemp(pattern.data()) ? pattern.c_str() : "/tmp");
    }();
    return folder;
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
